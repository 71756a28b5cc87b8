/*
 * Describes the ball as a capsule whose two ends coincide; a negative radius counts as zero, and
 * SetRadius announces the change through ShapeChanged.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

WorldShape SphereCollider::Shape() const {
  WorldShape s;
  s.kind = WorldShape::Kind::Capsule;
  s.a = s.b = transform().TransformPoint(Center());
  s.radius = std::max(0.0f, radius_) * ScaleOf(true, true, true);
  return s;
}

}  // namespace engine
