/*
 * Builds the keys that tweens are found by and compares them, first by kind and then by the value
 * that kind uses; a null source leaves an empty key.
 */
#include "engine/tween/tween_id.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"

namespace engine {

const Object* TweenId::KeyObject(const Object* object) {
  const auto* component = dynamic_cast<const Component*>(object);
  return component && component->StandsForItsObject() ? &component->gameObject() : object;
}

TweenId::TweenId(const Object* object) {
  object = KeyObject(object);
  if (!object) return;
  kind_ = Kind::Object;
  pointer_ = object;
  // Shared with the object, so a tween can tell that it is gone without touching pointer_.
  life_ = object->Lifetime();
}

TweenId::TweenId(const Transform* transform) : TweenId(transform ? &transform->gameObject() : nullptr) {}

TweenId::TweenId(const RoutineHandle& routine) {
  if (!routine.Identity()) return;
  kind_ = Kind::Routine;
  pointer_ = routine.Identity();
  generation_ = routine.Generation();
}

bool TweenId::Matches(const TweenId& o) const {
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::None:
      return false;
    case Kind::Number:
      return number_ == o.number_;
    case Kind::Object:
    case Kind::Pointer:
      return pointer_ == o.pointer_;
    case Kind::Routine:
      // The address alone could belong to a later routine, so the generation must agree too.
      return pointer_ == o.pointer_ && generation_ == o.generation_;
    case Kind::Text:
      return text_ == o.text_;
  }
  return false;
}

}  // namespace engine
