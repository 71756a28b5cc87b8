#pragma once
// Turns a world-space label or icon the same way as the game camera every frame, so all
// such labels stay parallel to the screen.
#include "engine/core/component.h"

namespace haulhold {

class LookAsCamera : public engine::Component {
 public:
  void Update() override;
};

}  // namespace haulhold
