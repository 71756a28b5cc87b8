/*
 * Both overloads interpolate linearly and then lift only y by one shared quadratic, so the path
 * seen from above stays straight.
 */
#include "util/math_parabola.h"

namespace haulhold {

namespace {
// With height 2, x = 0.25 gives −0.5 + 2 = 1.5.
float Rise(float height, float x) { return -4 * height * x * x + 4 * height * x; }
}  // namespace

engine::Vector3 MathParabola::Parabola(engine::Vector3 start, engine::Vector3 end, float height, float t) {
  engine::Vector3 m = engine::Vector3::Lerp(start, end, t);
  return {m.x, Rise(height, t) + m.y, m.z};
}

engine::Vector2 MathParabola::Parabola(engine::Vector2 start, engine::Vector2 end, float height, float t) {
  engine::Vector2 m = engine::Vector2::Lerp(start, end, t);
  return {m.x, Rise(height, t) + m.y};
}

}  // namespace haulhold
