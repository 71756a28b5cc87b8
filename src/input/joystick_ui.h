#pragma once
// Draws the joystick: a ring where the finger went down and a knob that trails the axis.
// The ring stays where the press was even when the joystick's centre follows the finger.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/ui/image.h"

namespace haulhold {

class JoystickUI : public engine::Component {
 public:
  engine::Ref<engine::Image> outline;  // the ring
  engine::Ref<engine::Image> point;    // the knob
  float radius = 1;  // largest knob offset from the ring's centre
  float z = 1;       // depth in front of the camera the images are placed at

  // The world point `z` in front of the game camera under the pointer.
  engine::Vector3 TouchPosition() const;
  // Shows both images at the pointer / hides them.
  void Show();
  void Hide();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
};

}  // namespace haulhold
