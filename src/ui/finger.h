#pragma once
// An on-screen finger that follows the pointer and presses (shrinks a little) while the
// pointer is held; it idly turns a little every few seconds. Its rectangle is to hang
// from the bottom left corner of a full-screen parent, where anchored positions are
// canvas units from the screen's corner.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace haulhold {

class Finger : public engine::Component {
 public:
  // Share of the way to the pointer (and to its pressed size) taken each frame.
  static constexpr float kFollow = 0.1f;
  static constexpr float kPressedScale = 0.9f;

  Finger() = default;
  Finger(const Finger& other) : engine::Component(other), isEnabled(other.isEnabled), offset(other.offset) {}

  // Off: it stays where it is put (its idle turn goes on).
  bool isEnabled = true;
  // Not read.
  engine::Vector3 offset;
  // Found when created: its own rectangle, the root canvas it is drawn on and that canvas's.
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::RectTransform> canvasRectTransform;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace haulhold
