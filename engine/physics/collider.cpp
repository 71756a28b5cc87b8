/*
 * Ties a collider component to its record (the proxy) in the scene's PhysicsWorld. OnAttached
 * registers it and keeps the world and the proxy id; later changes of shape, trigger flag or
 * enabled state are only reported, and the world reads the shape again at its next sync. Setters
 * also work before that, as a report is skipped while there is no world.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/internal/physics_proxies.h"

namespace engine {

// A copy is a new collider: it registers when it is put on its own object.
Collider::Collider(const Collider& other) : Component(other), center_(other.center_), trigger_(other.trigger_) {}

Collider::~Collider() {
  // A world that is destroyed first clears world_, so a collider outliving it has nothing to
  // remove.
  if (world_ && proxy_ >= 0) PhysicsProxies::Remove(*world_, proxy_);
}

void Collider::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
  // Reset ends the collider's pairs, so setting the same value again would make its overlaps enter
  // anew.
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  // A solid collider that becomes a trigger (or back) is a new participant.
  if (world_ && proxy_ >= 0) PhysicsProxies::Reset(*world_, proxy_);
}

int Collider::Layer() const { return gameObject().Layer(); }

const std::string& Collider::Tag() const { return gameObject().Tag(); }

bool Collider::IsLive() const { return Enabled() && gameObject().ActiveInHierarchy() && !IsPendingDestroy(); }

void Collider::OnAttached() {
  world_ = &PhysicsWorld::Of(scene());
  proxy_ = PhysicsProxies::Add(*world_, *this);
}

void Collider::OnEnable() {
  if (world_ && proxy_ >= 0) PhysicsProxies::MarkMoved(*world_, proxy_);
}

void Collider::OnDisable() {
  if (world_ && proxy_ >= 0) PhysicsProxies::Reset(*world_, proxy_);
}

void Collider::ShapeChanged() {
  if (world_ && proxy_ >= 0) PhysicsProxies::MarkShapeDirty(*world_, proxy_);
}

float Collider::ScaleOf(bool x, bool y, bool z) const {
  Vector3 s = transform().LossyScale();
  float m = 0;
  if (x) m = std::max(m, std::fabs(s.x));
  if (y) m = std::max(m, std::fabs(s.y));
  if (z) m = std::max(m, std::fabs(s.z));
  return m;
}

}  // namespace engine
