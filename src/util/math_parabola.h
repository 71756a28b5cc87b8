#pragma once
// A point on a parabolic arc between two points, for flying items and aiming arcs.
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace haulhold {

class MathParabola {
 public:
  // The straight-line point at clamp(t, 0, 1), raised by −4h t² + 4h t (height `height`
  // at t = 0.5). The raise takes t itself, so beyond the ends the point stays at an end
  // and sinks below it.
  static engine::Vector3 Parabola(engine::Vector3 start, engine::Vector3 end, float height, float t);
  static engine::Vector2 Parabola(engine::Vector2 start, engine::Vector2 end, float height, float t);
};

}  // namespace haulhold
