#pragma once
// The scene's one way to the game camera: the joystick, the billboards and the floating
// labels reach the camera through it.
#include "camera/camera_agent.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"

namespace haulhold {

class CameraController : public engine::SceneSingleton<CameraController> {
 public:
  engine::Ref<CameraAgent> camera;

  CameraAgent* Camera() const { return camera.Get(); }
  // The live controller's agent's camera; null when any of them is missing.
  static engine::Camera* GameCamera();
};

}  // namespace haulhold
