#pragma once
// The base of every behaviour on a scene object. The engine calls, in the game's words:
//   Awake        when created          OnEnable / OnDisable  when enabled / disabled
//   Start        before its first frame Update                once per frame
//   LateUpdate   after all per-frame steps
//   FixedUpdate  in each fixed physics step
//   OnDestroy    when destroyed         OnTrigger*            physics trigger contacts
//   OnApplicationQuit  when the application quits normally, before the scene ends
// Override what you need; never call the base versions of Update, LateUpdate or
// FixedUpdate (the engine takes a component that reaches them out of that step).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

class Collider;
class GameObject;
class Random;
class Scene;
class Transform;
struct Time;

class Component : public Object {
 public:
  Component() = default;
  // A copy (for a cloned object) keeps the enabled flag and nothing of its placement.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;
  Time& time() const;
  // The game's random generator (seedable); cosmetic noise uses the scene's other one.
  Random& random() const;

  const std::string& Name() const;
  bool CompareTag(std::string_view tag) const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, its object active in the hierarchy, and its enable callback has run.
  bool IsActiveAndEnabled() const { return enabledState_; }
  bool IsPendingDestroy() const;

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component. On an object that is not active in the
  // hierarchy nothing runs, a warning is logged and the handle is empty.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // A component that is its object's placement (a rectangle transform) stands for the
  // object wherever objects are keys: tweens keyed or targeted at either are one.
  virtual bool StandsForItsObject() const { return false; }

  // First-frame and per-frame callbacks run by this value first (lower first), then in
  // scene order (an object before its children, siblings in order; on one object, in
  // the order the components were added).
  virtual int ExecutionOrder() const { return 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The application is quitting normally (window closed, SIGINT/SIGTERM, end of a headless run).
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

 protected:
  // Runs as the component is put on its object, before any creation callback (also
  // for copies). Engine components that must be seen from the start — colliders by
  // queries made inside their level's creation — register with their module here.
  virtual void OnAttached() {}

 private:
  // Runs just before Awake; SceneSingleton publishes its Instance here.
  virtual void Publish() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineScheduler;
  template <class T>
  friend T* ComponentCast(Component* c);

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  // Set when a call reached the empty base step: the scene stops calling it.
  bool noUpdate_ = false, noLateUpdate_ = false, noFixedUpdate_ = false;
  bool pendingStart_ = false;
  bool listed_ = false;  // put in the per-frame lists (those its no*Update_ flags allow)
  int createdFrame_ = -1;  // -1: created before the first frame began
  uint64_t sequence_ = 0;  // creation order
  int order_ = 0;          // ExecutionOrder(), read when it starts
  uint32_t rank_ = 0;      // its object's scene rank when its per-frame entries were placed
  const detail::ComponentType* type_ = nullptr;  // its own class, set as it is put on
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
};

// `c` as a T (a component class or an interface one implements); null when it is not
// one. The same answer as dynamic_cast, without its cost when the answer is no.
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    return c->type_ ? c->type_->Cast<T>(*c) : dynamic_cast<T*>(c);
  }
}
template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine

// Component::GetComponent is defined in game_object.h.
