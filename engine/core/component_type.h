#pragma once
// What the engine knows of a component's own class: how to copy it, and whether it is
// also a given type. GetComponent<T> and friends run every frame, and dynamic_cast is
// slow where it fails (the C++ runtime compares type names as strings, base by base),
// so each class answers "are you a T?" once per T with dynamic_cast and remembers it.
// The answer depends only on the two classes, never on the object.
#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class Component;

namespace detail {

// A small number per type asked for; the first ones asked are remembered.
int NextComponentQuery();
template <class T>
int ComponentQuery() {
  static const int id = NextComponentQuery();
  return id;
}

class ComponentType {
 public:
  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  explicit constexpr ComponentType(Cloner cloner) : cloner_(cloner) {}
  ComponentType(const ComponentType&) = delete;
  ComponentType& operator=(const ComponentType&) = delete;

  // A copy of `c` (of this class), or null when the class cannot be copied.
  std::unique_ptr<Component> Clone(const Component& c) const { return cloner_ ? cloner_(c) : nullptr; }

  // `c`, whose class this is, as a T; null when it is not one.
  template <class T>
  T* Cast(Component& c) const {
    const int q = ComponentQuery<T>();
    if (q >= kRemembered) return dynamic_cast<T*>(&c);
    std::atomic<uint8_t>& known = answers_[q];
    switch (known.load(std::memory_order_relaxed)) {
      case kIsNot:
        return nullptr;
      case kIs:
        if constexpr (requires(Component* b) { static_cast<T*>(b); }) {
          return static_cast<T*>(&c);
        } else {
          return dynamic_cast<T*>(&c);  // an interface beside Component: a cross-cast that succeeds
        }
      default: {
        T* p = dynamic_cast<T*>(&c);
        known.store(p ? kIs : kIsNot, std::memory_order_relaxed);
        return p;
      }
    }
  }

 private:
  static constexpr int kRemembered = 512;
  static constexpr uint8_t kUnknown = 0, kIs = 1, kIsNot = 2;
  Cloner cloner_;
  // Written by whichever thread asks first; every writer writes the same answer.
  mutable std::atomic<uint8_t> answers_[kRemembered] = {};
};

template <class C>
std::unique_ptr<Component> CloneAs(const Component& c) {
  if constexpr (std::is_copy_constructible_v<C>) {
    return std::make_unique<C>(static_cast<const C&>(c));
  } else {
    return nullptr;
  }
}

template <class C>
inline constinit ComponentType kComponentType{&CloneAs<C>};

}  // namespace detail

}  // namespace engine
