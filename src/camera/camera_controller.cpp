#include "camera/camera_controller.h"

namespace haulhold {

void CameraController::Awake() { *instance_ = this; }

engine::Camera* CameraController::GameCamera() {
  CameraController* controller = Instance();
  CameraAgent* agent = controller ? controller->Camera() : nullptr;
  return agent ? agent->Camera() : nullptr;
}

void CameraController::OnDestroy() {
  if (*instance_ == this) *instance_ = nullptr;
}

}  // namespace haulhold
