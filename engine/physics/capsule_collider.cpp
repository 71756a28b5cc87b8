/*
 * Turns a capsule's settings and its object's transform into a world-space segment with a radius.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  if (direction < 0 || direction > 2) {
    Log::Warning(Format("A capsule's direction is 0, 1 or 2, not {0}; it stays {1}.", direction, direction_));
    return;
  }
  direction_ = direction;
  ShapeChanged();
}

WorldShape CapsuleCollider::Shape() const {
  const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  // The constructor takes a direction unchecked, so it is clamped before it indexes the axes.
  int d = std::clamp(direction_, 0, 2);
  Vector3 scale = transform().LossyScale();
  WorldShape s;
  s.kind = WorldShape::Kind::Capsule;
  s.radius = std::max(0.0f, radius_) * ScaleOf(d != 0, d != 1, d != 2);
  // The height includes both round ends: height 2 and radius 0.5 leave 0.5 each way. A height
  // below the diameter gives a ball.
  float halfSegment = std::max(0.0f, height_ * std::fabs(scale[d]) * 0.5f - s.radius);
  Vector3 c = transform().TransformPoint(Center());
  Vector3 axis = transform().Rotation() * axes[d];
  s.a = c - axis * halfSegment;
  s.b = c + axis * halfSegment;
  return s;
}

}  // namespace engine
