/*
 * Aims from the object's own position to the agent's, so labels in different places get different
 * rotations; without an agent the old one stays.
 */
#include "camera/look_at_camera.h"

#include "camera/camera_controller.h"
#include "engine/core/game_object.h"

namespace haulhold {

void LookAtCamera::Update() {
  CameraController* controller = CameraController::Instance();
  CameraAgent* agent = controller ? controller->Camera() : nullptr;
  if (!agent) return;
  engine::Transform& self = transform();
  self.SetRotation(engine::Quaternion::LookRotation(agent->transform().Position() - self.Position(),
                                                    engine::Vector3::up()));
}

}  // namespace haulhold
