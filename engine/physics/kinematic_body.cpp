#include "engine/physics/kinematic_body.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"

namespace engine {

void KinematicBody::OnEnable() { PhysicsWorld::Of(scene()).AddBody(gameObject()); }

void KinematicBody::OnDisable() { PhysicsWorld::Of(scene()).RemoveBody(gameObject()); }

}  // namespace engine
