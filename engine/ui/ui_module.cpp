/*
 * Keeps a scene's interface laid out by collecting what changed and placing only that. Changed
 * canvases and moved objects queue their trees, and layout groups carry a dirty flag.
 * UpdateCanvases, added as a step of the input phase, lays out the queued trees and then applies
 * the groups still dirty, repeating while this leaves new work.
 */
#include "engine/ui/ui_module.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Layout groups that resize their children have those trees laid out in a next round;
// nesting deeper than this waits for the next frame.
constexpr int kMaxRounds = 16;

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
  return d;
}
}  // namespace

UiModule::UiModule(Scene& scene) : SceneModule(scene), measurer_(std::make_shared<FixedAdvanceTextMeasurer>()) {
  scene.AddStep(Phase::Input, [this] { UpdateCanvases(); });
}

void UiModule::SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
  // Null brings back the fixed-advance measurer, so measurer_ is never empty and textMeasurer()
  // can return a reference.
  measurer_ = measurer ? std::move(measurer) : std::make_shared<FixedAdvanceTextMeasurer>();
}

void UiModule::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  // Inserting by instance id puts a canvas that is added again back in its old place, not at the
  // end.
  auto at = std::upper_bound(canvases_.begin(), canvases_.end(), &canvas,
                             [](const Canvas* a, const Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  canvases_.insert(at, &canvas);
  RectTransform::Of(canvas.gameObject()).QueueLayout();
}

void UiModule::Remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiModule::AddGroup(LayoutGroup& group) {
  if (std::find(groups_.begin(), groups_.end(), &group) == groups_.end()) groups_.push_back(&group);
}

void UiModule::RemoveGroup(LayoutGroup& group) { std::erase(groups_, &group); }

void UiModule::OnHierarchyChanged(Transform& moved, Transform* oldParent) {
  auto* rect = moved.gameObject().GetComponent<RectTransform>();
  if (!rect) return;
  rect->QueueLayout();
  rect->DirtyParentGroup();
  // The old parent's group has lost a child and must place the rest again; a move within the same
  // parent is left out here.
  if (oldParent && oldParent != moved.Parent())
    if (auto* g = oldParent->gameObject().GetComponent<LayoutGroup>()) g->SetDirty();
}

std::vector<Canvas*> UiModule::Canvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->IsRootCanvas() && c->gameObject().ActiveInHierarchy()) out.push_back(c);
  // Stable, so canvases with equal sortingOrder keep their order from canvases_.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

bool UiModule::OnLiveCanvas(const GameObject& object) {
  if (!object.ActiveInHierarchy()) return false;
  Canvas* c = Canvas::Of(object);
  return c && c->RootCanvas()->IsActiveAndEnabled();
}

void UiModule::UpdateCanvases() {
  stats_ = {};
  // What no rectangle sees change: the screen, the scaler and the canvases' modes.
  for (Canvas* c : canvases_) {
    Canvas::Placement now = c->CurrentPlacement();
    if (now == c->placement_) continue;
    c->placement_ = now;
    RectTransform::Of(c->gameObject()).QueueLayout();
  }
  for (LayoutGroup* g : groups_)
    if (!g->dirty_ && g->Current() != g->applied_) g->dirty_ = true;

  for (int round = 0; round < kMaxRounds; ++round) {
    // Taking the queue away first lets trees queued during this round collect in queued_ for the
    // next one.
    std::vector<Ref<RectTransform>> trees = std::move(queued_);
    queued_.clear();
    for (const Ref<RectTransform>& ref : trees) {
      RectTransform* r = ref.Get();
      if (!r || !r->layoutQueued_) continue;  // gone, or laid out with a tree above it
      r->layoutQueued_ = false;
      if (OnLiveCanvas(r->gameObject())) LayOut(r->gameObject(), &stats_);
    }
    std::vector<LayoutGroup*>& dirty = dirtyScratch_;
    dirty.clear();
    for (LayoutGroup* g : groups_)
      if (g->dirty_) dirty.push_back(g);
    if (dirty.empty() && queued_.empty()) break;
    std::vector<std::pair<int, LayoutGroup*>> byDepth;
    // Parents go first because placing a group's children may resize a nested group, which should
    // then work from its new size.
    for (LayoutGroup* g : dirty) byDepth.emplace_back(Depth(g->transform()), g);
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, g] : byDepth) {
      if (!g->dirty_) continue;  // placed by a group above it meanwhile
      // The pass applies the first group of an object, as UpdateLayout does.
      if (!OnLiveCanvas(g->gameObject()) || g->gameObject().GetComponent<LayoutGroup>() != g) {
        // Clearing the flag keeps a group that cannot be placed from using up every round.
        g->dirty_ = false;
        continue;
      }
      g->ApplyLayout();
      ++stats_.groupsApplied;
    }
  }
}

// Without stats, a layout asked for directly is not counted in LastLayout().
void UiModule::UpdateLayout(GameObject& root) { LayOut(root, nullptr); }

void UiModule::LayOut(GameObject& root, LayoutStats* stats) {
  if (!root.ActiveInHierarchy()) return;
  if (auto* r = root.GetComponent<RectTransform>()) {
    // Also marks a tree still waiting in the queue as done, so UpdateCanvases skips it.
    r->layoutQueued_ = false;
    r->Place();
    if (stats) ++stats->rectanglesPlaced;
  }
  if (auto* g = root.GetComponent<LayoutGroup>(); g && g->Enabled()) {
    // Runs after this object's own rectangle is placed and before the children are visited, since
    // each level is laid out from the one above.
    g->ApplyLayout();
    if (stats) ++stats->groupsApplied;
  }
  const auto& children = root.transform().Children();
  for (size_t i = 0; i < children.size(); ++i) LayOut(children[i]->gameObject(), stats);
}

}  // namespace engine
