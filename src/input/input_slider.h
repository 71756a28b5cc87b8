#pragma once
// A one-dimensional companion of the joystick: the horizontal drag speed of the pointer,
// measured in the game camera's own space on a plane `camZ` in front of it. For scenes
// steered by left and right drags.
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}

namespace haulhold {

class InputSlider : public engine::SceneSingleton<InputSlider> {
 public:
  float speed = 1;       // axis per camera-local unit of horizontal drag per frame
  float smoothness = 1;  // share of the new value taken each frame (0..1)
  float camZ = 5;
  engine::Vector3 lastPosition;  // camera-local pointer position of the last frame

  float Axis() const { return axis_; }
  float Speed() const { return speed; }

  static engine::Vector3 ScreenToLocalCamPos(engine::Vector3 screenPoint, float zDistance,
                                             const engine::Camera& camera);

  int ExecutionOrder() const override;
  void Update() override;

 private:
  float axis_ = 0;
};

}  // namespace haulhold
