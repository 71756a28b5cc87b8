#pragma once
// Keeps the game camera's view wide enough on a tall screen. The camera's field of view
// is vertical, so on a phone held upright a landscape view's 50 degrees leave only about
// 29 across: buildings beside the character and their price tags fall off the sides. Each
// late step this widens the vertical field of view just enough to keep
// `minHorizontalFieldOfView` across the screen, and never narrows it below
// `fieldOfView`.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace haulhold {

class CameraFit : public engine::Component {
 public:
  // Vertical degrees on a wide screen.
  float fieldOfView = 50;
  // Degrees across that every screen keeps at least.
  float minHorizontalFieldOfView = 40;

  // The vertical field of view for a screen of this width over height.
  float FieldOfViewFor(float aspect) const;

  void Awake() override;
  void LateUpdate() override;

 private:
  void Apply();
  engine::Ref<engine::Camera> camera_;
};

}  // namespace haulhold
