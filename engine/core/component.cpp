/*
 * Ties a component to its object and scene: accessors and routine calls forward through
 * gameObject_ without a null check, so they need the component to be on an object. SetEnabled can
 * be called earlier, since it tests that pointer before asking the scene to run a callback.
 */
#include "engine/core/component.h"

#include "engine/core/scene.h"

namespace engine {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
Time& Component::time() const { return gameObject_->scene().time(); }
Random& Component::random() const { return gameObject_->scene().random(); }
const std::string& Component::Name() const { return gameObject_->Name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::IsPendingDestroy() const { return destroyRequested_ || gameObject_->IsPendingDestroy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before placement, while the object is being constructed, or after destruction, only the flag
  // changes and no callback runs.
  if (!gameObject_ || gameObject_->constructing_ || destroyed_) return;
  Scene& s = gameObject_->scene();
  if (enabled) {
    // An inactive object keeps just the flag here; testing enabledState_ stops OnEnable running
    // twice without an OnDisable between.
    if (awoken_ && !enabledState_ && gameObject_->ActiveInHierarchy()) s.CallEnable(*this);
  } else if (enabledState_) {
    s.CallDisable(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) { return scene().routines().Start(*this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& handle) { scene().routines().Stop(handle); }
void Component::StopAllRoutines() { scene().routines().StopAll(*this); }

// Reaching the base step means the component has none: the scene drops it from that list.
void Component::Update() { noUpdate_ = true; }
void Component::LateUpdate() { noLateUpdate_ = true; }
void Component::FixedUpdate() { noFixedUpdate_ = true; }

}  // namespace engine
