#include "input/input_joy_stick.h"

#include "camera/camera_controller.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "input/input_controller.h"
#include "util/utilities.h"

namespace haulhold {

engine::Vector3 InputJoyStick::ScreenToLocalCamPos(engine::Vector3 screenPoint, float zDistance,
                                                   const engine::Camera& camera) {
  return InputController::ScreenToLocalCameraPosition(screenPoint, zDistance, camera);
}

void InputJoyStick::Update() {
  InputController* input = InputController::Instance();
  engine::Camera* camera = CameraController::GameCamera();
  if (!input || !camera) return;

  if (input->GetPointerDown()) {
    // The target keeps its value (zero after a release).
    startCamLocalPosition = ScreenToLocalCamPos(input->PointerPosition(), camZ, *camera);
    startPosition = input->PointerNormalizedPosition();
  } else if (input->GetPointerHeld()) {
    targetDragLocalCamDirection = ScreenToLocalCamPos(input->PointerPosition(), camZ, *camera) - startCamLocalPosition;
    if (!fixedInitialPosition) {
      // Pull the centre after the finger so that it is `radius` away again; this frame's
      // target keeps its full length.
      float length = targetDragLocalCamDirection.magnitude();
      if (length > radius) startCamLocalPosition += targetDragLocalCamDirection.normalized() * (length - radius);
    }
  } else {
    // Released — or gone without a release: a cancelled touch is reported as held and
    // then simply vanishes, and the stick must not keep steering after it.
    targetDragLocalCamDirection = {};
  }

  if (smoothness < 0) {
    dragLocalCamDirection = targetDragLocalCamDirection;
  } else {
    float t = engine::Mathf::Clamp01(smoothness * static_cast<float>(time().deltaTime));
    dragLocalCamDirection = engine::Vector3::LerpUnclamped(dragLocalCamDirection, targetDragLocalCamDirection, t);
  }
}

engine::Vector2 InputJoyStick::GetAxis() const {
  engine::Vector2 direction = engine::Vector2{dragLocalCamDirection.x, dragLocalCamDirection.y}.normalized();
  float length = Utilities::Remap(dragLocalCamDirection.magnitude(), 0, radius, 0, 1, true);
  return direction * length;
}

}  // namespace haulhold
