/*
 * Registers its object as a moving body when attached and withdraws it on destruction.
 */
#include "engine/physics/kinematic_body.h"

#include "engine/physics/physics_world.h"

namespace engine {

KinematicBody::~KinematicBody() { PhysicsWorld::DetachBody(*this); }

void KinematicBody::OnAttached() { PhysicsWorld::AttachBody(*this); }

}  // namespace engine
