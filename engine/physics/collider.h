#pragma once
// The base of the collider components: a shape with a centre in the object's own
// space, a trigger flag and the component's enabled flag; tag and layer are the
// object's. A collider is known to the physics world from the moment it is put on
// its object, so queries made during its level's creation already see it.
#include <string>

#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/physics/geometry.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  bool IsTrigger() const { return trigger_; }
  void SetIsTrigger(bool trigger);

  int Layer() const;
  const std::string& Tag() const;

  // Seen by queries and triggers: enabled, its object active in the hierarchy and
  // not pending destruction.
  bool IsLive() const;
  // The shape and its bounds where the transform puts them now.
  virtual WorldShape Shape() const = 0;
  Aabb Bounds() const { return Shape().Bounds(); }

 protected:
  void OnAttached() override;
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call this when a field that changes the shape is set.
  void ShapeChanged();
  PhysicsWorld* world() const { return world_; }
  int proxy() const { return proxy_; }
  // The largest absolute scale of the listed axes of the object's world scale.
  float ScaleOf(bool x, bool y, bool z) const;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* world_ = nullptr;
  int proxy_ = -1;
  Vector3 center_;
  bool trigger_ = false;
};

}  // namespace engine
