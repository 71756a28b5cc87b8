#pragma once
// Delivering one pointer event to the handler components of an object, or of the
// nearest ancestor that has one.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

struct ExecuteEvents {
  template <class H>
  using Handler = void (H::*)(PointerEventData&);

  // Whether the object has an enabled component taking H.
  template <class H>
  static bool CanHandle(const GameObject* object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    for (const auto& c : object->Components())
      if (c->IsActiveAndEnabled() && ComponentCast<H>(c.get())) return true;
    return false;
  }

  // Calls every enabled handler on `target`; false when it has none.
  template <class H>
  static bool Execute(GameObject* target, PointerEventData& data, Handler<H> fn) {
    if (!target || !target->ActiveInHierarchy()) return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->Components())
      if (c->IsActiveAndEnabled() && ComponentCast<H>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& ref : handlers) {
      Component* c = ref.Get();
      // An earlier handler may have switched this one off.
      if (!c || !c->IsActiveAndEnabled()) continue;
      H* h = ComponentCast<H>(c);
      Guarded("a pointer handler", c, [&] { (h->*fn)(data); });
    }
    return !handlers.empty();
  }

  // The object at or above `from` that takes H; null if none.
  template <class H>
  static GameObject* GetEventHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
      if (CanHandle<H>(o)) return o;
    return nullptr;
  }

  // Executes on the nearest object at or above `from` that takes H and returns it.
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* from, PointerEventData& data, Handler<H> fn) {
    GameObject* target = GetEventHandler<H>(from);
    if (target) Execute<H>(target, data, fn);
    return target;
  }
};

}  // namespace engine
