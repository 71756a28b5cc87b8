/*
 * Models the figure's parts, describes its animation states and puts the whole together under a
 * root object. AddCharacterLook fetches the part meshes from the art library by name and nests the
 * joints so that turning one carries everything below it. The object names and the state names are
 * shared with CharacterRig, which finds the parts and chooses its pose by them. The limb meshes
 * hang below their origins and the head sits above its own, so each turns about its joint.
 */
#include "art/characters.h"

#include "art/art_library.h"
#include "art/character_rig.h"
#include "art/mesh_builder.h"
#include "art/palette.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace haulhold {

using engine::Quaternion;
using engine::Vector3;

namespace {
// Where the joints sit, each relative to its parent part.
constexpr Vector3 kHips{0, 0.55f, 0};
// Measured from the body, whose origin is the hips': the neck is at 0.55 + 0.74 = 1.29, and the
// head's sphere tops out at 1.29 + 0.27 + 0.3 = 1.86.
constexpr Vector3 kNeck{0, 0.74f, 0};
constexpr Vector3 kShoulder{0.33f, 0.58f, 0};  // the right one; the left is mirrored
constexpr Vector3 kHip{0.14f, 0, 0};
constexpr Vector3 kHolder{0, 0.12f, -0.36f};
}  // namespace

std::shared_ptr<engine::Mesh> BuildCharacterBodyMesh() {
  MeshBuilder b;
  // Flattens the capsule front to back; the Pop comes before the pack so that the pack keeps its
  // proportions.
  b.Push({0, 0.3f, 0}, Quaternion::identity(), {1, 1, 0.86f});
  b.AddCapsule({0, 0, 0}, 0.31f, 0.86f, 5, 16, tones::kTeam, Shading::Smooth);
  b.Pop();
  // A little pack on the back, for the stack to stand on.
  b.AddRoundedBox({0, 0.32f, -0.27f}, {0.44f, 0.46f, 0.2f}, 0.07f, 2, tones::kTeamDark);
  return b.Build("character_body");
}

std::shared_ptr<engine::Mesh> BuildCharacterHeadMesh() {
  MeshBuilder b;
  b.AddSphere({0, 0.27f, 0}, 0.3f, 6, 16, tones::kTeam, Shading::Smooth);
  return b.Build("character_head");
}

std::shared_ptr<engine::Mesh> BuildCharacterFaceMesh() {
  MeshBuilder b;
  for (float x : {-0.11f, 0.11f}) {
    // Each eye's centre is about 0.28 from the centre of the head's sphere, just inside its radius
    // of 0.3, so the eye bulges out of the surface.
    b.Push({x, 0.31f, 0.255f}, Quaternion::identity(), {1, 1.25f, 0.55f});
    b.AddSphere({0, 0, 0}, 0.075f, 4, 10, tones::kEyeWhite, Shading::Smooth);
    // The flattening applies here too: the pupil reaches (0.06 + 0.042) * 0.55 = 0.056 forward
    // against the white's 0.041, so it shows in front.
    b.AddSphere({0, 0, 0.06f}, 0.042f, 3, 8, tones::kPupil, Shading::Smooth);
    b.Pop();
  }
  return b.Build("character_face");
}

std::shared_ptr<engine::Mesh> BuildCharacterArmMesh() {
  MeshBuilder b;
  b.AddCapsule({0, -0.22f, 0}, 0.095f, 0.56f, 3, 10, tones::kTeamShade, Shading::Smooth);
  return b.Build("character_arm");
}

std::shared_ptr<engine::Mesh> BuildCharacterLegMesh() {
  MeshBuilder b;
  b.AddCapsule({0, -0.27f, 0}, 0.125f, 0.62f, 3, 10, tones::kTeamDark, Shading::Smooth);
  return b.Build("character_leg");
}

std::shared_ptr<const engine::AnimatorController> BuildCharacterAnimatorController() {
  auto c = std::make_shared<engine::AnimatorController>();
  // CharacterRig reads only the state's name and "Speed" and runs its own clocks, so changing a
  // length here doesn't change the pace of its motion. A renamed state would be posed as idle
  // there.
  c->states = {{"Idle", 2.4f, true}, {"Run", 0.5f, true}, {"Dance", 0.8f, true}};
  c->transitions = {{"", "Idle", "Idle"}, {"", "Run", "Run"}, {"", "Dance", "Dance"}};
  c->defaultState = "Idle";
  return c;
}

CharacterLook AddCharacterLook(engine::GameObject& root, ArtLibrary& art, int fraction) {
  engine::Scene& scene = root.scene();
  auto team = art.FractionMaterial(fraction);
  // Without a mesh the object is a bare joint with no renderer, as for the hips and the backpack
  // holder.
  auto part = [&](const char* name, engine::Transform& parent, Vector3 at, const char* mesh,
                  std::shared_ptr<engine::Material> material) -> engine::GameObject& {
    auto& o = scene.CreateObject(name, &parent);
    o.transform().SetLocalPosition(at);
    if (mesh) {
      o.AddComponent<engine::MeshFilter>(art.GetMesh(mesh));
      o.AddComponent<engine::MeshRenderer>(material);
    }
    return o;
  };
  // These names and their nesting must match kPaths in character_rig.cpp; a part the rig can't
  // find keeps still.
  auto& hips = part("Hips", root.transform(), kHips, nullptr, nullptr);
  auto& body = part("Body", hips.transform(), {0, 0, 0}, "character_body", team);
  auto& head = part("Head", body.transform(), kNeck, "character_head", team);
  // Not the team material, so the eyes look the same for every fraction.
  part("Face", head.transform(), {0, 0, 0}, "character_face", art.GetMaterial("environment"));
  part("ArmL", body.transform(), {-kShoulder.x, kShoulder.y, kShoulder.z}, "character_arm", team);
  part("ArmR", body.transform(), kShoulder, "character_arm", team);
  part("LegL", hips.transform(), {-kHip.x, kHip.y, kHip.z}, "character_leg", team);
  part("LegR", hips.transform(), kHip, "character_leg", team);
  // On the hips rather than the body, so the stack stays upright when the body leans.
  auto& holder = part("BackpackHolder", hips.transform(), kHolder, nullptr, nullptr);
  // Half a turn about y points the holder's +z backwards, since the figure faces +z.
  holder.transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
  holder.transform().SetLocalScale({kBackpackHolderScale, kBackpackHolderScale, kBackpackHolderScale});

  // A soft shadow keeps the figure readable on the grass from the high camera.
  auto& shadow = scene.CreateObject("Shadow", &root.transform());
  // Under the root rather than the hips, so it stays put while the body bobs, and slightly raised
  // so it doesn't flicker against the ground.
  shadow.transform().SetLocalPosition({0, 0.02f, 0});
  shadow.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
  auto& shadowSprite = shadow.AddComponent<engine::SpriteRenderer>(art.GetSprite("shadow"));
  shadowSprite.SetSharedMaterial(art.GetMaterial("shadow"));

  CharacterLook look;
  look.animator = &root.AddComponent<engine::Animator>(art.CharacterController());
  // Added after the parts and the Animator, because the rig's Awake looks up both.
  look.rig = &root.AddComponent<CharacterRig>();
  look.backpackHolder = &holder.transform();
  return look;
}

}  // namespace haulhold
