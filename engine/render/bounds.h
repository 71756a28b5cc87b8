/*
 * Holds a box as centre and half size and works out its full size and corners on demand.
 */
#pragma once
#include "engine/math/vector3.h"

namespace engine {

// An axis-aligned box by its centre and half size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // Takes the full size: centre 1 and size 4 on an axis give extents 2, min -1 and max 3.
  constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr bool Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    // Points on the faces count as inside.
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
