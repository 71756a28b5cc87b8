#pragma once
// The physics module's own door into the world: colliders keep their proxies (the
// world's record of their shape, box and pairs) up to date, and the character mover
// asks for the solids around its sweep. Nothing outside engine/physics (its tests and
// benchmarks aside) includes this.
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine {

class PhysicsProxies {
 public:
  static int Add(PhysicsWorld& world, Collider& collider) { return world.AddProxy(collider); }
  static void Remove(PhysicsWorld& world, int id) { world.RemoveProxy(id); }
  static void MarkShapeDirty(PhysicsWorld& world, int id) { world.MarkShapeDirty(id); }
  static void MarkMoved(PhysicsWorld& world, int id) { world.MarkMoved(id); }
  // Ends the collider's pairs without exits and tests it afresh at the next step.
  static void Reset(PhysicsWorld& world, int id) { world.Reset(id); }
  // Solid live colliders whose bounds meet `box`, except `self`'s own body.
  static void SolidsNear(PhysicsWorld& world, const Aabb& box, const CharacterController& self,
                         std::vector<const Collider*>& out) {
    world.SolidsNear(box, self, out);
  }
  static void Rest(PhysicsWorld& world, int id, const Aabb& box, const std::vector<const Collider*>& near) {
    world.Rest(id, box, near);
  }
  static bool IsResting(PhysicsWorld& world, int id) { return world.IsResting(id); }
  static void EndRest(PhysicsWorld& world, int id) { world.EndRest(id); }
  static const WorldShape& ShapeOf(const PhysicsWorld& world, const Collider& collider) {
    return world.ShapeOf(collider);
  }
};

}  // namespace engine
