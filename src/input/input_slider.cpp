/*
 * Turns the sideways drag of a held pointer into a smoothed axis, measured frame by frame from the
 * last position.
 */
#include "input/input_slider.h"

#include "camera/camera_controller.h"
#include "engine/math/mathf.h"
#include "input/input_controller.h"
#include "input/input_joy_stick.h"

namespace haulhold {

// Like the joystick: after the pointer flags, before the readers of the axis.
int InputSlider::ExecutionOrder() const { return InputJoyStick::kExecutionOrder; }

engine::Vector3 InputSlider::ScreenToLocalCamPos(engine::Vector3 screenPoint, float zDistance,
                                                 const engine::Camera& camera) {
  return InputController::ScreenToLocalCameraPosition(screenPoint, zDistance, camera);
}

void InputSlider::Update() {
  InputController* input = InputController::Instance();
  engine::Camera* camera = CameraController::GameCamera();
  if (!input || !camera) return;

  // The press sets the reference, so the first held frame measures from the finger and not from an
  // old position.
  if (input->GetPointerDown()) lastPosition = ScreenToLocalCamPos(input->PointerPosition(), camZ, *camera);
  if (input->GetPointerHeld()) {
    engine::Vector3 p = ScreenToLocalCamPos(input->PointerPosition(), camZ, *camera);
    // With speed 1, smoothness 0.5 and a steady 0.2 per frame, the axis goes 0, 0.1, 0.15 and
    // closes in on 0.2.
    axis_ += ((p.x - lastPosition.x) * speed - axis_) * engine::Mathf::Clamp01(smoothness);
    lastPosition = p;
  } else if (input->GetPointerUp()) {
    axis_ = 0;
    lastPosition = {};
  }
}

}  // namespace haulhold
