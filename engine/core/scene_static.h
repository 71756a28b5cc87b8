#pragma once
// Static state of the game (the `Instance` singletons, class-wide events, static
// facades) lives in SceneStatic values: each one is reset to its initial value when a
// scene is torn down, so one process can run many scenes one after another.
#include <new>
#include <utility>

namespace engine {

namespace detail {
void RegisterSceneStatic(void* value, void (*reset)(void*));
void UnregisterSceneStatic(void* value);
}  // namespace detail

// Resets every SceneStatic; Scene's destructor calls it.
void ResetSceneStatics();

template <class T>
class SceneStatic {
 public:
  SceneStatic() { detail::RegisterSceneStatic(this, &Reset); }
  ~SceneStatic() { detail::UnregisterSceneStatic(this); }
  SceneStatic(const SceneStatic&) = delete;
  SceneStatic& operator=(const SceneStatic&) = delete;

  SceneStatic& operator=(T v) {
    value_ = std::move(v);
    return *this;
  }
  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  T& get() { return value_; }

 private:
  static void Reset(void* self) {
    T& v = static_cast<SceneStatic*>(self)->value_;
    v.~T();
    new (&v) T{};
  }
  T value_{};
};

}  // namespace engine
