#pragma once
// Turns a world-space label or icon to face the game camera every frame: its forward
// axis points at the camera, its up stays as close to the world's as it can.
#include "engine/core/component.h"

namespace haulhold {

class LookAtCamera : public engine::Component {
 public:
  void Update() override;
};

}  // namespace haulhold
