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
  // A copy publishes itself when it is created, not as the original.
  SceneSingleton(const SceneSingleton& other) : Base(other) {}
  ~SceneSingleton() override {
    // By now the T part is gone, so `this` may no longer be cast to it: compare what was published.
    if (published_ != nullptr && *instance_ == published_) *instance_ = nullptr;
  }

 private:
  void Publish() final {
    published_ = static_cast<T*>(this);
    *instance_ = published_;
  }

  T* published_ = nullptr;
  static inline SceneStatic<T*> instance_;
};

}  // namespace engine
