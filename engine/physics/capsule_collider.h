#pragma once
// A capsule along one of the object's axes (0 x, 1 y, 2 z): `height` end to end,
// ball radius `radius`; the radius scales with the larger of the other two axes.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1, Vector3 center = {})
      : radius_(radius), height_(height), direction_(direction) {
    SetCenter(center);
  }

  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  int Direction() const { return direction_; }
  void SetDirection(int direction);

  WorldShape Shape() const override;

 private:
  float radius_;
  float height_;
  int direction_;
};

}  // namespace engine
