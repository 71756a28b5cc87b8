/*
 * Places the ring and knob at the press, and moves the knob as the axis changes. Update shows and
 * hides the images from the pointer flags, while the fixed step moves the knob, reading the axis
 * from the joystick and the centre from the ring itself.
 */
#include "input/joystick_ui.h"

#include "camera/camera_controller.h"
#include "engine/core/game_object.h"
#include "input/input_controller.h"
#include "input/input_joy_stick.h"

namespace haulhold {

void JoystickUI::Awake() { Hide(); }

engine::Vector3 JoystickUI::TouchPosition() const {
  InputController* input = InputController::Instance();
  engine::Camera* camera = CameraController::GameCamera();
  if (!input || !camera) return {};
  engine::Vector3 local = InputController::ScreenToLocalCameraPosition(input->PointerPosition(), z, *camera);
  return camera->transform().TransformPoint(local);
}

void JoystickUI::Show() {
  // Taken once for both images, so the knob starts exactly on the ring's centre.
  engine::Vector3 at = TouchPosition();
  for (engine::Image* image : {outline.Get(), point.Get()}) {
    if (!image) continue;
    image->gameObject().SetActive(true);
    image->transform().SetPosition(at);
  }
}

void JoystickUI::Hide() {
  for (engine::Image* image : {outline.Get(), point.Get()})
    if (image) image->gameObject().SetActive(false);
}

void JoystickUI::Update() {
  InputController* input = InputController::Instance();
  if (!input) return;
  // Must be tested before the held flag, which is still down in the press frame and would hide the
  // stick at once.
  if (input->GetPointerDown()) {
    Show();
  } else if (!input->GetPointerHeld()) {
    Hide();  // released, or a cancelled touch that vanished
  }
}

void JoystickUI::FixedUpdate() {
  InputController* input = InputController::Instance();
  InputJoyStick* joystick = InputJoyStick::Instance();
  engine::Image* ring = outline.Get();
  engine::Image* knob = point.Get();
  if (!input || !joystick || !ring || !knob || !input->GetPointerHeld()) return;
  engine::Vector2 a = joystick->GetAxis();
  // The axis is at most 1 long, so a radius below 1 cuts it: at radius 0.5, (1, 0) becomes (0.5,
  // 0).
  engine::Vector3 offset = engine::Vector3::ClampMagnitude({a.x, a.y, 0}, radius);
  engine::Vector3 target = ring->transform().Position() + ring->transform().TransformDirection(offset);
  // Covers a quarter of the remaining way per fixed step: a gap of 1 shrinks to 0.75, then 0.5625.
  knob->transform().SetPosition(engine::Vector3::Lerp(knob->transform().Position(), target, 0.25f));
}

}  // namespace haulhold
