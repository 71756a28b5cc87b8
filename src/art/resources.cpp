/*
 * Models the resource items in code and assembles the objects that show one in the scene. The mesh
 * builders take no input and make a new mesh per call, while AddResourceLook asks the art library
 * for its mesh and materials. Model and highlight are siblings under the item's root, so the
 * outline can be switched without touching the model.
 */
#include "art/resources.h"

#include <cmath>
#include <vector>

#include "art/art_library.h"
#include "art/mesh_builder.h"
#include "art/palette.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace haulhold {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
std::vector<Vector2> Octagon(float radius, float cy) {
  std::vector<Vector2> out;
  // Clockwise seen from the front (-z): the angle falls.
  for (int i = 0; i < 8; ++i) {
    // Starting half a step round, at 22.5 degrees and then -22.5, puts flat sides rather than
    // corners at the top and bottom, so the log rests on a face.
    float a = (22.5f - 45.0f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
    out.push_back({radius * std::cos(a), cy + radius * std::sin(a)});
  }
  return out;
}
}  // namespace

std::shared_ptr<engine::Mesh> BuildWoodMesh() {
  const float r = 0.38f, length = 0.95f;
  MeshBuilder b;
  b.Push({0, 0, 0}, Quaternion::Euler(0, 90, 0));  // lying across the slot, along x
  b.SetFaceJitter(0.05f);
  b.AddPrism(Octagon(r, r), length, tones::kBark, tones::kWoodEnd);
  // The heart is 0.01 longer than the log, because ends in the same plane would flicker against
  // each other.
  b.SetFaceJitter(0);
  // The heart of the log, a shade darker, shows on both cut ends.
  b.AddPrism(Octagon(r * 0.55f, r), length + 0.01f, tones::kWoodRing, tones::kWoodRing);
  b.Pop();
  return b.Build("wood");
}

std::shared_ptr<engine::Mesh> BuildStoneMesh() {
  MeshBuilder b;
  b.SetFaceJitter(0.09f);
  b.AddRock({0, 0.36f, 0}, {0.48f, 0.38f, 0.45f}, 1, 0.14f, 41, tones::kStone);
  return b.Build("stone");
}

std::shared_ptr<engine::Mesh> BuildBrickMesh() {
  MeshBuilder b;
  // The centre's height, 0.24, is half of 0.48, which puts the underside at y = 0.
  b.AddRoundedBox({0, 0.24f, 0}, {0.92f, 0.48f, 0.66f}, 0.06f, 1, tones::kBrick, tones::kBrickTop);
  return b.Build("brick");
}

ResourceLook AddResourceLook(engine::GameObject& root, ArtLibrary& art, CurrencyType type) {
  engine::Scene& scene = root.scene();
  ResourceLook look;
  const engine::Vector3 scale = {kResourceItemScale, kResourceItemScale, kResourceItemScale};
  auto& model = scene.CreateObject("Model", &root.transform());
  model.transform().SetLocalScale(scale);
  model.AddComponent<engine::MeshFilter>(art.ResourceMesh(type));
  look.model = &model.AddComponent<engine::MeshRenderer>(art.GetMaterial("items"));

  auto& highlight = scene.CreateObject("Highlight", &root.transform());
  // Lifted a little so the ring does not share a plane with the ground under the item.
  highlight.transform().SetLocalPosition({0, 0.01f, 0});
  highlight.transform().SetLocalScale(scale);
  auto& ring = scene.CreateObject("Ring", &highlight.transform());
  ring.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));  // the quad's face turned up
  look.highlight = &highlight;
  look.ring = &ring.AddComponent<engine::SpriteRenderer>(art.GetSprite("ring"));
  look.ring->SetSharedMaterial(art.GetMaterial("ring"));
  return look;
}

}  // namespace haulhold
