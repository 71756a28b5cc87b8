#pragma once
// The event system's per-frame order (lower runs first, default 0). It sends pointer
// events after every component ordered before it, so a component that must see the
// pointer ahead of the interface's handlers orders itself below this value.
namespace engine {

struct UpdateOrder {
  static constexpr int EventSystem = -90;
};

}  // namespace engine
