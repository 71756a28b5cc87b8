#pragma once
// A seedable generator with the game's ranges: integer ranges exclude the upper
// bound, real ranges include both ends. The same seed gives the same draws on every
// platform (no standard-library distributions).
#include <cstdint>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

  void Seed(uint64_t seed);
  uint32_t NextUInt();

  // min <= r < max; min when max <= min.
  int Range(int min, int max);
  // min <= r <= max.
  float Range(float min, float max);
  // 0 <= r <= 1.
  float Value();
  Vector3 InsideUnitSphere();
  Vector2 InsideUnitCircle();
  Vector3 OnUnitSphere();

 private:
  uint32_t s_[4];
};

}  // namespace engine
