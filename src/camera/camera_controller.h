#pragma once
// The scene's one way to the game camera: the joystick, the billboards and the floating
// labels reach the camera through it.
#include "camera/camera_agent.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_static.h"

namespace haulhold {

class CameraController : public engine::Component {
 public:
  static CameraController* Instance() { return *instance_; }

  engine::Ref<CameraAgent> camera;

  CameraAgent* Camera() const { return camera.Get(); }
  // The live controller's agent's camera; null when any of them is missing.
  static engine::Camera* GameCamera();

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::SceneStatic<CameraController*> instance_;
};

}  // namespace haulhold
