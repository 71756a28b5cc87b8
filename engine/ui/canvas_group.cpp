/*
 * Combines the enabled groups from an object up to the top of its hierarchy, several on one object
 * included: alphas multiply, while one false flag makes the whole answer false. With no group the
 * results are 1 and true.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {
template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
  for (const Transform* t = &object.transform(); t; t = t->Parent())
    for (const auto& c : t->gameObject().Components())
      if (auto* g = ComponentCast<CanvasGroup>(c.get()); g && g->Enabled()) f(*g);
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
  float a = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
  bool b = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { b = b && g.blocksRaycasts; });
  return b;
}

bool CanvasGroup::IsInteractable(const GameObject& object) {
  bool b = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { b = b && g.interactable; });
  return b;
}

}  // namespace engine
