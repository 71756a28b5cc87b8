#pragma once
// The character mover: an upright capsule that walks on solid colliders and slides
// along them. By default the capsule stands on the object's origin (feet there).
// The ground is any solid (non-trigger) collider under it — a level's floor is a
// large box — and contacts steeper than the slope limit are walls. Edges lower than
// about the capsule's radius are ridden over by its round foot; taller ones block.
// A switched-off (disabled) mover neither moves nor collides with anything: its
// capsule's overlaps end silently, and enter afresh once it is on again. Its object
// keeps counting as moving by itself for its other colliders.
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

enum CollisionFlags : uint8_t { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController : public Collider {
 public:
  explicit CharacterController(float radius = 0.5f, float height = 2.0f, Vector3 center = {0, 1, 0})
      : radius_(radius), height_(height) {
    SetCenter(center);
  }
  CharacterController(const CharacterController&) = default;
  ~CharacterController() override;

  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  // Steepest contact, in degrees from up, that still counts as ground.
  float SlopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }

  // Moves for this frame's time with `speed` (units per second; its vertical part
  // is ignored) plus gravity, which only this call applies. True when it stands on
  // the ground afterwards.
  bool SimpleMove(Vector3 speed);
  // Moves by `motion` as it is (no gravity), sliding along what it meets.
  CollisionFlags Move(Vector3 motion);

  // The velocity of the last move, units per second.
  Vector3 Velocity() const { return velocity_; }
  bool IsGrounded() const { return grounded_; }
  CollisionFlags Flags() const { return flags_; }

  WorldShape Shape() const override;

 protected:
  void OnAttached() override;
  void OnDisable() override;

 private:
  // `near`: the solid colliders met on the way, for the standing check.
  CollisionFlags Slide(Vector3 motion, Vector3& offset, std::vector<const Collider*>& near);

  float radius_;
  float height_;
  float slopeLimit_ = 45;
  Vector3 velocity_;
  float verticalSpeed_ = 0;
  bool grounded_ = false;
  CollisionFlags flags_ = CollidedNone;
  // Standing still: where the last move left it, while the world keeps it resting.
  Vector3 restPosition_;
};

}  // namespace engine
