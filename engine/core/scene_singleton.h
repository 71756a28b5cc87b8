#pragma once
// The one live component of a kind in a scene, reachable as T::Instance().
//
//   class HUD : public engine::SceneSingleton<HUD, UIWindow> { ... };
//
// The component publishes itself when it is created, just before its own Awake, and
// withdraws when it is destroyed (a later component of the same kind replaces an
// earlier one, as a re-created window does). The published pointer is a SceneStatic,
// so it is empty again once its scene is torn down.
#include "engine/core/component.h"
#include "engine/core/scene_static.h"

namespace engine {

template <class T, class Base = Component>
class SceneSingleton : public Base {
 public:
  static T* Instance() { return *instance_; }

 protected:
  using Base::Base;
  SceneSingleton() = default;
  SceneSingleton(const SceneSingleton&) = default;
  ~SceneSingleton() override {
    if (*instance_ == static_cast<T*>(this)) *instance_ = nullptr;
  }

 private:
  void Publish() final { *instance_ = static_cast<T*>(this); }

  static inline SceneStatic<T*> instance_;
};

}  // namespace engine
