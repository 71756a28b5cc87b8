#pragma once
// Gives a decoration a random turn about the vertical axis and a small random offset.
#include "engine/core/component.h"

namespace haulhold {

class RandomizeRotation : public engine::Component {
 public:
  // Yaw anywhere in −360…360 degrees (x and z kept); up to a unit along x and z.
  void Randomize();
};

}  // namespace haulhold
