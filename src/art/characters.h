#pragma once
// The characters: a rounded figure in its team's colour — body with a small pack,
// head with eyes, arms and legs as separate parts that CharacterRig poses — standing
// on its origin and facing +z, about 1.9 units tall.
//
// Parts, by name below the look's root:
//   Hips/Body/Head/Face, Hips/Body/ArmL, Hips/Body/ArmR, Hips/BackpackHolder,
//   Hips/LegL, Hips/LegR, Shadow.
// BackpackHolder sits on the pack with its +z pointing away from the back, scaled by
// kBackpackHolderScale.
#include <memory>

#include "art/resources.h"
#include "engine/animation/animator.h"
#include "engine/render/mesh.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace haulhold {

class ArtLibrary;
class CharacterRig;

std::shared_ptr<engine::Mesh> BuildCharacterBodyMesh();
std::shared_ptr<engine::Mesh> BuildCharacterHeadMesh();
std::shared_ptr<engine::Mesh> BuildCharacterFaceMesh();
std::shared_ptr<engine::Mesh> BuildCharacterArmMesh();
std::shared_ptr<engine::Mesh> BuildCharacterLegMesh();

// States "Idle" (the default), "Run" and "Dance", each entered from any state by the
// trigger of its name; the float "Speed" (0..1) shapes the run.
std::shared_ptr<const engine::AnimatorController> BuildCharacterAnimatorController();

// The scale of the backpack holder: its one-unit slots are this big on the back. Items
// keep their world size when they are picked up, so resource items are made this big
// too (kResourceItemScale).
inline constexpr float kBackpackHolderScale = kResourceItemScale;

struct CharacterLook {
  engine::Animator* animator = nullptr;
  CharacterRig* rig = nullptr;
  engine::Transform* backpackHolder = nullptr;
};

// Fills `root` with a figure in the colour of `fraction` (its material from the
// library): an Animator with the shared character controller and a CharacterRig on
// `root` itself, the parts below it.
CharacterLook AddCharacterLook(engine::GameObject& root, ArtLibrary& art, int fraction);

}  // namespace haulhold
