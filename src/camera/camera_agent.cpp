/*
 * Moves the camera towards its target in each late step and converts between screen and world
 * through the camera on the same object. Awake keeps that camera and the starting local pose,
 * which ResetCamera restores. LateUpdate eases the position first, then the pull-back, and writes
 * the transform once; Deactivate or a missing target stops both.
 */
#include "camera/camera_agent.h"

#include "engine/math/mathf.h"
#include "engine/render/camera.h"

namespace haulhold {

void CameraAgent::Awake() {
  camera_ = GetComponent<engine::Camera>();
  initialPositionRotation = {transform().LocalPosition(), transform().LocalRotation()};
  isActive_ = true;
}

void CameraAgent::LateUpdate() {
  engine::GameObject* followed = target.Get();
  if (!isActive_ || !followed) return;
  engine::Transform& self = transform();
  engine::Vector3 position = self.Position();
  engine::Vector3 goal = followed->transform().Position() + positionOffset;
  engine::Vector3 wanted{freezeX ? position.x : goal.x, freezeY ? position.y : goal.y, goal.z};
  // A share per frame, not per second: without pull-back, 0.1 turns a gap of 10 units into 9, then
  // 8.1. Clamping prevents overshoot.
  float s = engine::Mathf::Clamp01(smoothness);
  position = position + (wanted - position) * s;

  // Going from 0 towards 10 at 0.01, the pull-back is 0.1, then 0.199.
  currentDistance += (distance - currentDistance) * engine::Mathf::Clamp01(distanceSmoothness);
  position = position - self.Forward() * currentDistance;
  self.SetPosition(position);
}

bool CameraAgent::IsOnTarget() const {
  engine::GameObject* followed = target.Get();
  if (!followed) return false;
  // The length is squared, so 0.1 means about 0.32 units.
  return (transform().Position() - (followed->transform().Position() + positionOffset)).sqrMagnitude() < 0.1f;
}

void CameraAgent::ResetDistance() {
  distance = 0;
  // Cleared along with distance so that the pull-back ends at once instead of easing out.
  currentDistance = 0;
}

void CameraAgent::ResetCamera() {
  transform().SetLocalPositionAndRotation(initialPositionRotation.first, initialPositionRotation.second);
}

engine::Vector3 CameraAgent::GetScreenToWorldPoint(engine::Vector3 position) const {
  return camera_ ? camera_->ScreenToWorldPoint(position) : engine::Vector3{};
}

engine::Vector3 CameraAgent::GetWorldToScreenPoint(engine::Vector3 position) const {
  return camera_ ? camera_->WorldToScreenPoint(position) : engine::Vector3{};
}

engine::Ray CameraAgent::GetScreenPointerRay(engine::Vector3 screenPoint) const {
  return camera_ ? camera_->ScreenPointToRay(screenPoint) : engine::Ray{};
}

engine::Ray CameraAgent::GetScreenCenterRay() const {
  return camera_ ? camera_->ViewportPointToRay({0.5f, 0.5f, 0.5f}) : engine::Ray{};
}

}  // namespace haulhold
