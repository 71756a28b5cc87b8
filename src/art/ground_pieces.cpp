/*
 * Builds the meshes of lakes and bridges from their measurements and hangs them under a root
 * object with materials from the art library. A lake is three flat sheets cut from circles with
 * the same segments, overlapping at their edges and stacked by height. A bridge is one mesh of
 * boxes, its planks and posts spaced to fit the length. The meshes depend on the size asked for,
 * so each AddLakeLook or AddBridgeLook call builds its own.
 */
#include "art/ground_pieces.h"

#include <algorithm>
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

namespace haulhold {

using engine::Color32;
using engine::Vector3;

namespace {

constexpr int kLakeSegments = 32;
constexpr float kSandRim = 1.2f;
// Heights above the grass: each sheet over the one below it, none high enough to see
// from the side.
constexpr float kSandHeight = 0.01f, kWaterHeight = 0.02f, kFoamHeight = 0.03f;

const Color32 kPlank{176, 120, 72};
const Color32 kPlankDark{138, 90, 52};

// Runs from +x towards +z and doesn't repeat the first point at the end, so callers wrap the index
// to close the circle.
std::vector<Vector3> Circle(float radius, float y) {
  std::vector<Vector3> out;
  for (int i = 0; i < kLakeSegments; ++i) {
    float a = 2 * engine::Mathf::PI * static_cast<float>(i) / kLakeSegments;
    out.push_back({radius * std::cos(a), y, radius * std::sin(a)});
  }
  return out;
}

// The ring between two circles, facing up.
void Ring(MeshBuilder& b, float inner, float outer, float y, Color32 color) {
  std::vector<Vector3> in = Circle(inner, y), out = Circle(outer, y);
  for (size_t i = 0; i < in.size(); ++i) {
    size_t j = (i + 1) % in.size();
    // The corner order makes the quad face up and turns the same way as the water's triangles;
    // reversed, it would face down.
    b.AddQuad(out[i], in[i], in[j], out[j], color);
  }
}

engine::MeshRenderer& AddMesh(engine::GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
  engine::GameObject& o = parent.scene().CreateObject(name, &parent.transform());
  o.AddComponent<engine::MeshFilter>(std::move(mesh));
  return o.AddComponent<engine::MeshRenderer>(std::move(material));
}

}  // namespace

LakeMeshes BuildLakeMeshes(float radius) {
  // The rim takes 1.2 units, but at most half the radius, so a small lake keeps some water: radius
  // 5 gives 3.8, radius 2 gives 1 rather than 0.8.
  const float water = std::max(radius - kSandRim, radius * 0.5f);
  LakeMeshes out;
  MeshBuilder sand;
  // The sand runs 0.1 in under the water, so no grass shows through at the seam.
  Ring(sand, water - 0.1f, radius, kSandHeight, tones::kPainted);
  out.sand = sand.Build("lake_sand");

  MeshBuilder sheet;
  std::vector<Vector3> rim = Circle(water, kWaterHeight);
  // A fan of triangles around the centre.
  for (size_t i = 0; i < rim.size(); ++i)
    sheet.AddTriangle(rim[i], {0, kWaterHeight, 0}, rim[(i + 1) % rim.size()], tones::kPainted);
  out.water = sheet.Build("lake_water");

  MeshBuilder foam;
  // Straddles the water's edge and hides the seam: for water of radius 3.8 the foam runs from 3.45
  // to 3.9.
  Ring(foam, water - 0.35f, water + 0.1f, kFoamHeight, tones::kFoam);
  out.foam = foam.Build("lake_foam");
  return out;
}

std::shared_ptr<engine::Mesh> BuildBridgeMesh(float length, float width) {
  MeshBuilder b;
  b.SetFaceJitter(0.06f);
  // Planks across, a hand's gap between them, on two beams along.
  constexpr float kPlankDepth = 0.5f, kGap = 0.06f;
  // Rounding down makes the planks a little deeper instead of leaving a gap at the end: length 10
  // gives 17 planks, one every 0.588. A very short bridge still gets one.
  const int planks = std::max(1, static_cast<int>(std::floor(length / (kPlankDepth + kGap))));
  const float step = length / static_cast<float>(planks);
  for (int i = 0; i < planks; ++i) {
    float z = step * (static_cast<float>(i) + 0.5f);
    // Centred half its thickness below zero, so the plank's top lies at y = 0.
    b.AddBox({0, -0.06f, z}, {width, 0.12f, step - kGap}, kPlankDark, kPlank);
  }
  for (float side : {-1.0f, 1.0f}) {
    b.AddBox({side * (width / 2 - 0.3f), -0.3f, length / 2}, {0.3f, 0.3f, length}, kPlankDark);
    // Posts at each end and every two units, a rail along their tops.
    const int posts = std::max(2, static_cast<int>(std::ceil(length / 2)) + 1);
    for (int i = 0; i < posts; ++i) {
      // Two units is the widest spacing: length 10 gives 6 posts 2 apart, length 5 gives 4 posts
      // 1.67 apart. The minimum of two posts also keeps the divisor from being zero.
      float z = length * static_cast<float>(i) / static_cast<float>(posts - 1);
      // Posts stand just outside the deck, their inner faces 0.01 beyond its edge, so the full
      // width stays free to walk on.
      b.AddBox({side * (width / 2 + 0.1f), 0.4f, z}, {0.18f, 0.9f, 0.18f}, kPlankDark);
    }
    // Spans y 0.74 to 0.86 and so covers the post tops at 0.85.
    b.AddBox({side * (width / 2 + 0.1f), 0.8f, length / 2}, {0.14f, 0.12f, length}, kPlank);
  }
  return b.Build("bridge");
}

void AddLakeLook(engine::GameObject& root, ArtLibrary& art, float radius) {
  LakeMeshes meshes = BuildLakeMeshes(radius);
  AddMesh(root, "Sand", meshes.sand, art.GetMaterial("sand"));
  AddMesh(root, "Water", meshes.water, art.GetMaterial("water"));
  AddMesh(root, "Foam", meshes.foam, art.GetMaterial("foam"));
}

void AddBridgeLook(engine::GameObject& root, ArtLibrary& art, float length, float width) {
  AddMesh(root, "Deck", BuildBridgeMesh(length, width), art.GetMaterial("environment"));
}

}  // namespace haulhold
