#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/physics/internal/physics_proxies.h"

namespace engine {

namespace {

constexpr float kMinDepth = 1e-5f;

// How far, and along which normal, the capsule a-b of `radius` must move to leave
// `shape`. False when it does not overlap.
bool Penetration(Vector3 a, Vector3 b, float radius, const WorldShape& shape, Vector3& normal, float& depth) {
  if (shape.kind == WorldShape::Kind::Capsule) {
    Vector3 c1, c2;
    float r = radius + shape.radius;
    float d2 = geometry::SegmentSegment(a, b, shape.a, shape.b, c1, c2);
    if (d2 >= r * r) return false;
    float d = std::sqrt(d2);
    if (d > 1e-6f) {
      normal = (c1 - c2) / d;
    } else {
      // Axes crossing: leave sideways, away from the other's axis.
      Vector3 side = (a + b) * 0.5f - (shape.a + shape.b) * 0.5f;
      side.y = 0;
      normal = side.sqrMagnitude() > 1e-12f ? side.normalized() : Vector3::right();
    }
    depth = r - d;
    return depth > kMinDepth;
  }
  float t;
  Vector3 q;
  float d2 = geometry::SegmentBox(a, b, shape, &t, &q);
  if (d2 >= radius * radius) return false;
  Vector3 p = a + (b - a) * t;
  if (d2 > 1e-12f) {
    float d = std::sqrt(d2);
    normal = (p - q) / d;
    depth = radius - d;
    return depth > kMinDepth;
  }
  // The axis itself is inside the box: leave through the nearest face.
  Vector3 l = shape.ToBox(p);
  int best = 0;
  float bestGap = INFINITY;
  for (int i = 0; i < 3; ++i) {
    float gap = shape.half[i] - std::fabs(l[i]);
    if (gap < bestGap) bestGap = gap, best = i;
  }
  normal = shape.axis[best] * (l[best] < 0 ? -1.0f : 1.0f);
  depth = bestGap + radius;
  return true;
}

}  // namespace

void CharacterController::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

WorldShape CharacterController::Shape() const {
  // Always upright: a character turns about the vertical only.
  Vector3 scale = transform().LossyScale();
  WorldShape s;
  s.kind = WorldShape::Kind::Capsule;
  s.radius = std::max(0.0f, radius_) * std::max(std::fabs(scale.x), std::fabs(scale.z));
  float half = std::max(0.0f, height_ * std::fabs(scale.y) * 0.5f - s.radius);
  Vector3 c = transform().TransformPoint(Center());
  s.a = c - Vector3::up() * half;
  s.b = c + Vector3::up() * half;
  return s;
}

CharacterController::~CharacterController() { PhysicsWorld::DetachBody(*this); }

void CharacterController::OnAttached() {
  Collider::OnAttached();
  PhysicsWorld::AttachBody(*this);
}

void CharacterController::OnDisable() {
  Collider::OnDisable();
  velocity_ = {};
  verticalSpeed_ = 0;
  grounded_ = false;
}

CollisionFlags CharacterController::Slide(Vector3 motion, Vector3& offset, std::vector<const Collider*>& solids) {
  PhysicsWorld& w = *world();
  WorldShape s = Shape();
  Aabb from = s.Bounds();
  Aabb to{from.min + motion, from.max + motion};
  PhysicsProxies::SolidsNear(w, Aabb::Union(from, to).Expanded(0.01f), *this, solids);
  std::vector<WorldShape> shapes;
  shapes.reserve(solids.size());
  for (const Collider* c : solids) shapes.push_back(PhysicsProxies::ShapeOf(w, *c));

  // Small steps, each pushed back out of what it entered: a step never carries the
  // capsule's axis through a wall, and pushing out along the contact normal is the
  // slide.
  float stepLength = std::max(0.05f, s.radius * 0.5f);
  int steps = std::clamp(static_cast<int>(std::ceil(motion.magnitude() / stepLength)), 1, 256);
  float cosSlope = std::cos(Mathf::Clamp(slopeLimit_, 0.0f, 90.0f) * Mathf::Deg2Rad);
  offset = {};
  int flags = CollidedNone;
  for (int k = 0; k < steps; ++k) {
    offset += motion / static_cast<float>(steps);
    for (int iter = 0; iter < 4; ++iter) {
      bool any = false;
      for (const WorldShape& other : shapes) {
        Vector3 n;
        float depth;
        if (!Penetration(s.a + offset, s.b + offset, s.radius, other, n, depth)) continue;
        offset += n * depth;
        any = true;
        flags |= n.y >= cosSlope ? CollidedBelow : (n.y <= -cosSlope ? CollidedAbove : CollidedSides);
      }
      if (!any) break;
    }
  }
  transform().SetPosition(transform().Position() + offset);
  return static_cast<CollisionFlags>(flags);
}

namespace {
// A downward move that ends on the ground this close to where it began is standing.
constexpr float kStandingSq = 1e-8f;
}  // namespace

CollisionFlags CharacterController::Move(Vector3 motion) {
  if (!world() || !IsLive()) return CollidedNone;
  Vector3 before = transform().Position();
  const bool downOnly = motion.x == 0 && motion.z == 0 && motion.y <= 0;
  // Standing still where the last move left it, on ground nothing has touched since:
  // that move's answer holds, with nothing to ask the world.
  if (downOnly && flags_ == CollidedBelow && before == restPosition_ &&
      PhysicsProxies::IsResting(*world(), proxy())) {
    velocity_ = {};
    grounded_ = true;
    return flags_;
  }
  Vector3 offset;
  std::vector<const Collider*> near;
  flags_ = Slide(motion, offset, near);
  double dt = time().deltaTime;
  velocity_ = dt > 0 ? (transform().Position() - before) / static_cast<float>(dt) : Vector3{};
  grounded_ = (flags_ & CollidedBelow) != 0;
  if (downOnly && flags_ == CollidedBelow && offset.sqrMagnitude() <= kStandingSq) {
    restPosition_ = transform().Position();
    Aabb box = Shape().Bounds();
    PhysicsProxies::Rest(*world(), proxy(), Aabb::Union(box, {box.min + motion, box.max + motion}).Expanded(0.01f),
                         near);
  } else {
    PhysicsProxies::EndRest(*world(), proxy());
  }
  return flags_;
}

bool CharacterController::SimpleMove(Vector3 speed) {
  if (!world() || !IsLive()) return false;
  float dt = static_cast<float>(time().deltaTime);
  if (dt <= 0) return grounded_;
  verticalSpeed_ = (grounded_ ? 0.0f : verticalSpeed_) + world()->Gravity().y * dt;
  Move({speed.x * dt, verticalSpeed_ * dt, speed.z * dt});
  if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
  if ((flags_ & CollidedAbove) && verticalSpeed_ > 0) verticalSpeed_ = 0;
  return grounded_;
}

}  // namespace engine
