#pragma once
// The shapes colliders become in the world, and the exact tests between them.
// A sphere is a capsule whose segment has no length; a box is centre, axes and
// half extents. Everything is in world units, touching counts as overlapping.
#include "engine/math/vector3.h"

namespace engine {

struct Aabb {
  Vector3 min, max;

  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  Aabb Expanded(float by) const { return {min - Vector3{by, by, by}, max + Vector3{by, by, by}}; }
  static Aabb Union(const Aabb& a, const Aabb& b);
};

struct WorldShape {
  enum class Kind { Capsule, Box };
  Kind kind = Kind::Capsule;
  // Capsule (and sphere): the segment a-b swept by a ball of `radius`.
  Vector3 a, b;
  float radius = 0;
  // Box: centre, unit axes and half extents along them.
  Vector3 center;
  Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  Vector3 half;

  Aabb Bounds() const;
  // A point of the shape into the box's own frame and back (boxes only).
  Vector3 ToBox(Vector3 p) const;
  Vector3 FromBox(Vector3 local) const;
};

namespace geometry {

// Closest points of segments p1-q1 and p2-q2; returns their squared distance.
float SegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2);
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b);

// Squared distance from segment a-b to a box; `t` (0..1 along the segment) and
// `onBox` give the closest pair. Zero when the segment touches or enters the box.
float SegmentBox(Vector3 a, Vector3 b, const WorldShape& box, float* t = nullptr, Vector3* onBox = nullptr);

bool BoxBox(const WorldShape& a, const WorldShape& b);
bool Overlap(const WorldShape& a, const WorldShape& b);

// The first distance (0..length) along the unit direction at which a ball of
// `radius` starting at `origin` touches the shape; 0 when it touches at the start,
// negative when it never does.
float SphereCast(Vector3 origin, float radius, Vector3 direction, float length, const WorldShape& shape);

}  // namespace geometry
}  // namespace engine
