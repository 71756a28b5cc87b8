/*
 * Copies the agent's view direction and ignores where the object stands, so labels anywhere get
 * the same rotation; without an agent the old one stays.
 */
#include "camera/look_as_camera.h"

#include "camera/camera_controller.h"
#include "engine/core/game_object.h"

namespace haulhold {

void LookAsCamera::Update() {
  CameraController* controller = CameraController::Instance();
  CameraAgent* agent = controller ? controller->Camera() : nullptr;
  if (!agent) return;
  transform().SetRotation(engine::Quaternion::LookRotation(agent->transform().Forward(), engine::Vector3::up()));
}

}  // namespace haulhold
