/*
 * Walks from the singleton to its agent to the camera on each call; nothing is cached here.
 */
#include "camera/camera_controller.h"

namespace haulhold {

engine::Camera* CameraController::GameCamera() {
  CameraController* controller = Instance();
  CameraAgent* agent = controller ? controller->Camera() : nullptr;
  return agent ? agent->Camera() : nullptr;
}

}  // namespace haulhold
