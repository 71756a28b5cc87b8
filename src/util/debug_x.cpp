/*
 * Builds a point marker from fifteen debug lines between six corner points.
 */
#include "util/debug_x.h"

#include <utility>

#include "engine/core/debug_lines.h"

namespace haulhold {

void DebugX::DrawPoint(engine::Scene& scene, engine::Vector3 pos, engine::Color col, float scale, float duration) {
  using engine::Vector3;
  // Corners are stored as opposite pairs, 0-1, 2-3 and 4-5. The line table relies on this order:
  // those pairs are the axes, and the other twelve pairs are edges.
  const Vector3 p[6] = {
      pos + Vector3::up() * scale,      pos - Vector3::up() * scale,      pos + Vector3::right() * scale,
      pos - Vector3::right() * scale,   pos + Vector3::forward() * scale, pos - Vector3::forward() * scale,
  };
  // The axes first, then the octahedron's twelve edges.
  static constexpr std::pair<int, int> kLines[15] = {
      {0, 1}, {2, 3}, {4, 5}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2},
      {1, 3}, {1, 4}, {1, 5}, {4, 2}, {4, 3}, {5, 2}, {5, 3},
  };
  auto& lines = scene.Module<engine::DebugLines>();
  for (const auto& [a, b] : kLines) lines.Add(p[a], p[b], col, duration);
}

}  // namespace haulhold
