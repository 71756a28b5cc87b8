/*
 * Gives the physics world a box collider's shape, computed afresh from the transform at each call.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
  size_ = size;
  ShapeChanged();
}

WorldShape BoxCollider::Shape() const {
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  s.center = transform().TransformPoint(Center());
  Quaternion r = transform().Rotation();
  s.axis[0] = r * Vector3::right();
  s.axis[1] = r * Vector3::up();
  s.axis[2] = r * Vector3::forward();
  Vector3 scale = transform().LossyScale();
  // Half extents must not be negative, even under a mirroring scale: size 2 at scale -3 gives 3.
  s.half = {std::fabs(size_.x * scale.x) * 0.5f, std::fabs(size_.y * scale.y) * 0.5f,
            std::fabs(size_.z * scale.z) * 0.5f};
  return s;
}

}  // namespace engine
