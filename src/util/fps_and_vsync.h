#pragma once
// Sets the frame-rate cap and vertical sync when it is created. The game's start-up sets
// them again once the save is read, so in a scene with both the later setting holds.
#include "engine/core/component.h"

namespace haulhold {

class FPS_and_VSYNC : public engine::Component {
 public:
  int fpsCount = 300;  // target frame rate
  int vsyncCount = 0;  // 0: vertical sync off

  void Awake() override;
};

}  // namespace haulhold
