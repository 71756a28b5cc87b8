#pragma once
// Per-frame order values the interface depends on (lower runs first, default 0).
// The game's input controller computes its pointer flags first; the event system then
// sends pointer events, so handlers see the controller's flags of the same frame.
namespace engine {

struct UpdateOrder {
  static constexpr int InputController = -100;
  static constexpr int EventSystem = -90;
};

}  // namespace engine
