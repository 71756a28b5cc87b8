/*
 * Picks the scene's current event system, finds which graphics lie under a screen point, and
 * drives the input module on the same object. The systems register in a list kept by the UiModule,
 * which Current searches. RaycastAll does the hit testing, and the pointer-over queries reduce to
 * it through IsOver.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/ui/ui_module.h"

namespace engine {

EventSystem* EventSystem::Current(const Scene& scene) {
  auto* ui = scene.FindModule<UiModule>();
  if (!ui) return nullptr;
  // Scene order of a search through every object: the object made first, then the
  // component added first.
  EventSystem* best = nullptr;
  // List order does not settle the choice: a lower instance ID wins, and on one object the
  // component that comes first in Components().
  for (EventSystem* e : ui->eventSystems_) {
    const GameObject& o = e->gameObject();
    if (e->IsPendingDestroy() || !o.ActiveInHierarchy()) continue;
    if (!best) {
      best = e;
      continue;
    }
    const GameObject& b = best->gameObject();
    if (&o == &b) {
      for (const auto& c : o.Components()) {
        if (c.get() == best) break;
        if (c.get() == e) {
          best = e;
          break;
        }
      }
    } else if (o.GetInstanceID() < b.GetInstanceID()) {
      best = e;
    }
  }
  return best;
}

// Registration follows attachment rather than enabling, so a switched-off system can still be
// found; the destructor takes it out again.
void EventSystem::OnAttached() { scene().Module<UiModule>().eventSystems_.push_back(this); }

EventSystem::~EventSystem() {
  if (auto* ui = scene().FindModule<UiModule>()) std::erase(ui->eventSystems_, this);
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  results.clear();
  auto* ui = scene().FindModule<UiModule>();
  if (!ui) return;
  std::vector<Canvas*> canvases = ui->Canvases();
  std::vector<CanvasElement> elements;
  // Both lists are walked from the back so that the front comes first in results; i-- > 0 tests
  // before decrementing, so size 3 visits 2, 1, 0 and an empty list stops at once.
  for (size_t i = canvases.size(); i-- > 0;) {
    Canvas* c = canvases[i];
    if (!c->IsScreenSpace()) continue;
    c->CollectElements(elements);
    for (size_t j = elements.size(); j-- > 0;) {
      const CanvasElement& e = elements[j];
      if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
      if (e.clipped && !e.clipRect.Contains(data.position)) continue;
      // Nothing outside its rectangle's bounds on the screen is inside it: the exact
      // test (through the rectangle's inverse placement) runs only for what is near.
      const Rect& b = e.screenRect;
      // Half a pixel of tolerance around the box: bounds of 100..200 let 99.5..200.5 through to
      // the exact test.
      constexpr float kSlack = 0.5f;
      if (data.position.x < b.xMin() - kSlack || data.position.x > b.xMax() + kSlack ||
          data.position.y < b.yMin() - kSlack || data.position.y > b.yMax() + kSlack)
        continue;
      if (!e.graphic->Raycast(data.position)) continue;
      RaycastResult r;
      r.gameObject = &e.graphic->gameObject();
      r.sortingOrder = c->sortingOrder;
      r.depth = e.depth;
      r.screenPosition = data.position;
      results.push_back(std::move(r));
    }
  }
}

bool EventSystem::IsOver(Vector2 position) const {
  PointerEventData data;
  data.position = position;
  std::vector<RaycastResult> hits;
  RaycastAll(data, hits);
  return !hits.empty();
}

bool EventSystem::IsPointerOverGameObject() const {
  auto* input = scene().FindModule<Input>();
  if (!input) return false;
  if (input->TouchCount() > 0) return IsOver(input->GetTouch(0).position);
  if (!input->MousePresent()) return false;
  Vector3 m = input->MousePosition();
  return IsOver({m.x, m.y});
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto* input = scene().FindModule<Input>();
  if (!input) return false;
  // Any negative id means the mouse, not just -1.
  if (pointerId < 0) {
    if (!input->MousePresent()) return false;
    Vector3 m = input->MousePosition();
    return IsOver({m.x, m.y});
  }
  for (int i = 0; i < input->TouchCount(); ++i)
    if (input->GetTouch(i).fingerId == pointerId) return IsOver(input->GetTouch(i).position);
  // An id that matches no current touch is over nothing.
  return false;
}

void EventSystem::Update() {
  if (auto* m = GetComponent<StandaloneInputModule>(); m && m->IsActiveAndEnabled()) m->Process();
}

void EventSystem::OnDisable() {
  // Unlike Update, this does not ask whether the module is enabled, so a disabled one is
  // deactivated too.
  if (auto* m = GetComponent<StandaloneInputModule>()) m->DeactivateModule();
}

}  // namespace engine
