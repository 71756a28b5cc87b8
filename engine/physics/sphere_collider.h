#pragma once
// A ball around the centre; its radius scales with the largest axis of the object.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f, Vector3 center = {}) : radius_(radius) { SetCenter(center); }

  float Radius() const { return radius_; }
  void SetRadius(float radius);

  WorldShape Shape() const override;

 private:
  float radius_;
};

}  // namespace engine
