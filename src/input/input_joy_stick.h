#pragma once
// The floating virtual joystick: where the finger goes down becomes the centre, and the
// drag from it gives an axis whose length grows from 0 at the centre to 1 at `radius`.
// Drags are measured in the game camera's own space on a plane `camZ` in front of it,
// so the feel does not depend on the screen's resolution. Unless `fixedInitialPosition`
// is set, the centre follows a finger that goes further than `radius` from it.
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}

namespace haulhold {

class InputJoyStick : public engine::SceneSingleton<InputJoyStick> {
 public:
  // After the input controller and the event system, before the axis's readers.
  static constexpr int kExecutionOrder = -80;

  float radius = 1;  // camera-local units for a full axis
  float camZ = 1;    // depth of the measuring plane
  bool fixedInitialPosition = false;
  // How fast the used drag follows the finger (per second); negative: at once.
  float smoothness = -1;
  engine::Vector2 startPosition;  // screen position of the last press, 0..1
  engine::Vector3 startCamLocalPosition;  // the centre
  engine::Vector3 dragLocalCamDirection;  // the drag the axis is made of
  engine::Vector3 targetDragLocalCamDirection;  // finger minus centre

  // Length 0..1: the drag's direction, scaled by its length over `radius`.
  engine::Vector2 GetAxis() const;
  static engine::Vector3 ScreenToLocalCamPos(engine::Vector3 screenPoint, float zDistance,
                                             const engine::Camera& camera);

  int ExecutionOrder() const override { return kExecutionOrder; }
  void Update() override;
};

}  // namespace haulhold
