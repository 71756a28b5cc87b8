#pragma once
// Keeps a world-space panel (a building's price tag) inside the screen. Each late step,
// after the camera has moved, it slides the panel along the camera's right and up axes by
// what the panel's corners overflow the screen's edges (plus `margin` pixels), never
// further than `maxShift` world units each way from where it stood when it started: a
// tag beside a building at the edge of a tall screen stays readable, while a building far
// off screen keeps its tag with it.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"

namespace haulhold {

class KeepOnScreen : public engine::Component {
 public:
  // After the camera agent's late step.
  static constexpr int kExecutionOrder = 100;

  // The panel measured; the object moved is this component's.
  engine::Ref<engine::RectTransform> panel;
  float margin = 8;
  float maxShift = 5;

  // How far the panel stands from its resting place now, along the camera's right and up.
  engine::Vector2 Shift() const { return shift_; }

  int ExecutionOrder() const override { return kExecutionOrder; }
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vector3 home_;
  engine::Vector2 shift_;
};

}  // namespace haulhold
