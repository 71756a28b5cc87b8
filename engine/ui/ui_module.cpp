#include "engine/ui/ui_module.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

UiModule::UiModule(Scene& scene) : SceneModule(scene), measurer_(std::make_shared<FixedAdvanceTextMeasurer>()) {
  scene.AddStep(Phase::Input, [this] { UpdateCanvases(); });
}

void UiModule::SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
  measurer_ = measurer ? std::move(measurer) : std::make_shared<FixedAdvanceTextMeasurer>();
}

void UiModule::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  auto at = std::upper_bound(canvases_.begin(), canvases_.end(), &canvas,
                             [](const Canvas* a, const Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  canvases_.insert(at, &canvas);
}

void UiModule::Remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

std::vector<Canvas*> UiModule::Canvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->IsRootCanvas() && c->gameObject().ActiveInHierarchy()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UiModule::UpdateCanvases() {
  for (Canvas* c : Canvases()) UpdateLayout(c->gameObject());
}

void UiModule::UpdateLayout(GameObject& root) {
  if (!root.ActiveInHierarchy()) return;
  if (auto* r = root.GetComponent<RectTransform>()) r->Place();
  if (auto* g = root.GetComponent<LayoutGroup>(); g && g->Enabled()) g->ApplyLayout();
  const auto& children = root.transform().Children();
  for (size_t i = 0; i < children.size(); ++i) UpdateLayout(children[i]->gameObject());
}

}  // namespace engine
