#pragma once
// The component on the game camera: follows a target from a fixed offset, smoothed per
// frame, with the horizontal or vertical follow optionally frozen and an optional
// pull-back along the view direction. It moves the camera after every other per-frame
// step, so the target's move of this frame is followed in this frame; it never turns it.
#include <utility>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"

namespace haulhold {

class CameraAgent : public engine::Component {
 public:
  // What the camera follows (its transform).
  engine::Ref<engine::GameObject> target;
  engine::Vector3 positionOffset;
  // Share of the remaining follow distance covered each frame (0..1).
  float smoothness = 0.1f;
  // Wanted pull-back along the view direction.
  float distance = 0;
  // Share of the remaining change of pull-back applied each frame (0..1).
  float distanceSmoothness = 0.01f;
  bool freezeX = false;
  bool freezeY = false;
  // Local position and rotation when created.
  std::pair<engine::Vector3, engine::Quaternion> initialPositionRotation;
  float currentDistance = 0;

  bool FreezeX() const { return freezeX; }
  void SetFreezeX(bool value) { freezeX = value; }
  bool FreezeY() const { return freezeY; }
  void SetFreezeY(bool value) { freezeY = value; }
  float Distance() const { return currentDistance; }
  // The camera component on the same object, found when created.
  engine::Camera* Camera() const { return camera_.Get(); }
  bool IsActive() const { return isActive_; }
  bool IsOnFinish() const { return isOnFinish_; }
  void SetIsOnFinish(bool value) { isOnFinish_ = value; }

  void Activate() { isActive_ = true; }
  void Deactivate() { isActive_ = false; }
  // The camera is within 0.1 (squared) of target + offset; false without a target.
  bool IsOnTarget() const;
  void SetDistance(float value) { distance = value; }
  void IncreaseDistance(float amount) { distance += amount; }
  void DecreaseDistance(float amount) { distance -= amount; }
  void ResetDistance();
  // Back to the local position and rotation it was created with; following and the
  // pull-back stay as they are.
  void ResetCamera();
  engine::Vector3 GetScreenToWorldPoint(engine::Vector3 position) const;
  engine::Vector3 GetWorldToScreenPoint(engine::Vector3 position) const;
  // Through a screen point (the caller's pointer position, in pixels), and through the
  // middle of the view.
  engine::Ray GetScreenPointerRay(engine::Vector3 screenPoint) const;
  engine::Ray GetScreenCenterRay() const;

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Camera> camera_;
  bool isActive_ = true;
  bool isOnFinish_ = false;
};

}  // namespace haulhold
