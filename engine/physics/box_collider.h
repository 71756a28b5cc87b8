#pragma once
// A box of `size` around the centre, turned and scaled with the object.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(Vector3 size = Vector3::one(), Vector3 center = {}) : size_(size) { SetCenter(center); }

  Vector3 Size() const { return size_; }
  void SetSize(Vector3 size);

  WorldShape Shape() const override;

 private:
  Vector3 size_;
};

}  // namespace engine
