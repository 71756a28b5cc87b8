#include "art/island.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art_library.h"
#include "art/mesh_builder.h"
#include "art/palette.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace haulhold {

using engine::Color32;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr int kArcSegments = 6;  // per rounded corner
constexpr float kEdgeStep = 3;   // length of the facets along the straight sides
constexpr float kBeachDrop = 0.6f;
constexpr float kSeabedDepth = 2.5f;
constexpr float kSeabedReach = 1.2f;  // beyond the beach

// The outline of a rounded rectangle grown by `grow`, at height y, with angles running
// from +x towards +z. Outlines of one shape share their corner count whatever `grow`
// is, so rings of them can be stitched corner to corner.
std::vector<Vector3> Outline(const IslandShape& s, float grow, float y) {
  float hx = s.width * 0.5f, hz = s.depth * 0.5f;
  float r = std::clamp(s.cornerRadius, 0.5f, std::min(hx, hz));
  float cx = hx - r, cz = hz - r;
  const float centres[4][2] = {{cx, cz}, {-cx, cz}, {-cx, -cz}, {cx, -cz}};
  // Straight side after corner q: along x after corners 0 and 2, along z after 1 and 3.
  const float sides[4] = {2 * cx, 2 * cz, 2 * cx, 2 * cz};
  std::vector<Vector3> out;
  for (int q = 0; q < 4; ++q) {
    float ox = centres[q][0], oz = centres[q][1];
    Vector3 last;
    for (int k = 0; k <= kArcSegments; ++k) {
      float a = (90.0f * static_cast<float>(q) + 90.0f * static_cast<float>(k) / kArcSegments) * engine::Mathf::Deg2Rad;
      last = {ox + (r + grow) * std::cos(a), y, oz + (r + grow) * std::sin(a)};
      out.push_back(last);
    }
    const float* next = centres[(q + 1) % 4];
    float a = 90.0f * static_cast<float>(q + 1) * engine::Mathf::Deg2Rad;
    Vector3 start = {next[0] + (r + grow) * std::cos(a), y, next[1] + (r + grow) * std::sin(a)};
    int steps = static_cast<int>(std::ceil(sides[q] / kEdgeStep));
    for (int k = 1; k < steps; ++k)
      out.push_back(Vector3::Lerp(last, start, static_cast<float>(k) / static_cast<float>(steps)));
  }
  return out;
}

// Joins an upper ring to a lower one below or outside it; faces look outwards.
void Band(MeshBuilder& b, const std::vector<Vector3>& lower, const std::vector<Vector3>& upper, Color32 color) {
  size_t n = upper.size();
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    b.AddQuad(lower[i], upper[i], upper[j], lower[j], color);
  }
}

std::vector<Vector3> Scaled(const std::vector<Vector3>& ring, float t) {
  std::vector<Vector3> out;
  for (const Vector3& p : ring) out.push_back({p.x * t, p.y, p.z * t});
  return out;
}

}  // namespace

IslandMeshes BuildIslandMeshes(const IslandShape& shape) {
  const float beach = std::max(shape.beachWidth, 0.5f);
  std::vector<Vector3> edge = Outline(shape, 0, 0);
  IslandMeshes out;

  // Grass: one flat colour (shades there read as stripes), in rings shrinking to the
  // middle so fog and light have vertices to work with.
  MeshBuilder grass;
  std::vector<Vector3> outer = edge;
  for (float t : {0.8f, 0.6f, 0.4f, 0.2f}) {
    std::vector<Vector3> inner = Scaled(edge, t);
    Band(grass, outer, inner, tones::kPainted);
    outer = inner;
  }
  for (size_t i = 0; i < outer.size(); ++i)
    grass.AddTriangle(outer[i], {0, 0, 0}, outer[(i + 1) % outer.size()], tones::kPainted);
  out.ground = grass.Build("island");

  // The beach slopes under the water; the seabed goes on down and out, under the water
  // where nobody looks from below.
  MeshBuilder sand;
  sand.SetFaceJitter(0.03f);
  std::vector<Vector3> shoreline = Outline(shape, beach, -kBeachDrop);
  std::vector<Vector3> seabed = Outline(shape, beach + kSeabedReach, -kSeabedDepth);
  Band(sand, shoreline, edge, tones::kPainted);
  Band(sand, seabed, shoreline, tones::kShoreShade);
  out.beach = sand.Build("island_beach");

  // Foam: a thin slab just above the water from under the sand out over the water.
  MeshBuilder foam;
  float crossing = beach * (-kWaterLevel / kBeachDrop);  // where the sand meets the water
  float top = kWaterLevel + 0.03f, bottom = kWaterLevel - 0.03f;
  std::vector<Vector3> inTop = Outline(shape, crossing - 0.15f, top), outTop = Outline(shape, crossing + 0.7f, top);
  std::vector<Vector3> inBottom = Outline(shape, crossing - 0.15f, bottom),
                       outBottom = Outline(shape, crossing + 0.7f, bottom);
  Band(foam, outTop, inTop, tones::kFoam);          // the top, facing up
  Band(foam, outBottom, outTop, tones::kFoam);      // the outer rim
  Band(foam, inBottom, outBottom, tones::kFoam);    // underneath
  Band(foam, inTop, inBottom, tones::kFoam);        // the inner rim, facing the island
  out.foam = foam.Build("island_foam");
  return out;
}

std::shared_ptr<engine::Mesh> BuildWaterMesh(float size) {
  float h = size * 0.5f, y = kWaterLevel;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetName("water");
  mesh->SetVertices({{-h, y, -h}, {-h, y, h}, {h, y, h}, {h, y, -h}});
  mesh->SetNormals({Vector3::up(), Vector3::up(), Vector3::up(), Vector3::up()});
  mesh->SetColors(std::vector<Color32>(4, Color32{255, 255, 255}));
  mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

std::shared_ptr<engine::Mesh> BuildTreeMesh() {
  MeshBuilder b;
  b.AddFrustum({0, -0.2f, 0}, 0.2f, 0.14f, 1.3f, 6, tones::kTrunk, tones::kTrunk);
  b.SetFaceJitter(0.08f);
  b.AddRock({0, 1.7f, 0}, {0.95f, 0.85f, 0.95f}, 1, 0.12f, 11, tones::kLeaves);
  b.AddRock({0.25f, 2.3f, -0.1f}, {0.6f, 0.55f, 0.6f}, 1, 0.12f, 12, tones::kLeavesLight);
  return b.Build("tree");
}

std::shared_ptr<engine::Mesh> BuildPineMesh() {
  MeshBuilder b;
  b.AddCylinder({0, -0.2f, 0}, 0.16f, 0.8f, 6, tones::kTrunk, tones::kTrunk);
  b.SetFaceJitter(0.06f);
  b.AddFrustum({0, 0.5f, 0}, 0.95f, 0, 1.3f, 7, tones::kLeaves, tones::kLeaves);
  b.AddFrustum({0, 1.1f, 0}, 0.75f, 0, 1.1f, 7, tones::kLeaves, tones::kLeaves, 20);
  b.AddFrustum({0, 1.65f, 0}, 0.5f, 0, 0.9f, 7, tones::kLeavesLight, tones::kLeavesLight, 40);
  return b.Build("pine");
}

std::shared_ptr<engine::Mesh> BuildRockMesh() {
  MeshBuilder b;
  b.SetFaceJitter(0.07f);
  b.AddRock({0, 0.2f, 0}, {0.8f, 0.55f, 0.7f}, 1, 0.18f, 21, tones::kRock);
  b.AddRock({0.55f, 0.05f, 0.35f}, {0.4f, 0.3f, 0.35f}, 1, 0.2f, 22, tones::kRock);
  return b.Build("rock");
}

std::shared_ptr<engine::Mesh> BuildBushMesh() {
  MeshBuilder b;
  b.SetFaceJitter(0.08f);
  b.AddRock({0, 0.3f, 0}, {0.6f, 0.45f, 0.6f}, 1, 0.15f, 31, tones::kLeaves);
  b.AddRock({0.45f, 0.2f, 0.1f}, {0.4f, 0.35f, 0.4f}, 1, 0.15f, 32, tones::kLeavesLight);
  b.AddRock({-0.4f, 0.18f, -0.15f}, {0.38f, 0.3f, 0.38f}, 1, 0.15f, 33, tones::kLeaves);
  return b.Build("bush");
}

namespace {
engine::MeshRenderer& AddMesh(engine::GameObject& o, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
  o.AddComponent<engine::MeshFilter>(std::move(mesh));
  return o.AddComponent<engine::MeshRenderer>(std::move(material));
}
}  // namespace

IslandLook AddIslandLook(engine::GameObject& root, ArtLibrary& art, const IslandShape& shape, int decorations,
                         uint32_t seed) {
  engine::Scene& scene = root.scene();
  IslandLook look;
  IslandMeshes meshes;
  if (shape == IslandShape{})
    meshes = {art.GetMesh("island"), art.GetMesh("island_beach"), art.GetMesh("island_foam")};
  else
    meshes = BuildIslandMeshes(shape);
  look.ground = &AddMesh(scene.CreateObject("Ground", &root.transform()), meshes.ground, art.GetMaterial("ground"));
  look.beach = &AddMesh(scene.CreateObject("Beach", &root.transform()), meshes.beach, art.GetMaterial("sand"));
  look.foam = &AddMesh(scene.CreateObject("Foam", &root.transform()), meshes.foam, art.GetMaterial("foam"));
  auto& water = scene.CreateObject("Water", &root.transform());
  look.water = &AddMesh(water, art.GetMesh("water"), art.GetMaterial("water"));
  if (decorations <= 0) return look;

  auto& dressing = scene.CreateObject("Decorations", &root.transform());
  const char* kinds[] = {"tree", "pine", "rock", "bush"};
  engine::Random random(seed);
  // Spread along the beach, just outside the grass, so the dressing frames the level
  // without standing in its way.
  std::vector<Vector3> ring = Outline(shape, std::max(shape.beachWidth, 0.5f) * 0.35f, -0.12f);
  for (int i = 0; i < decorations; ++i) {
    float at = (static_cast<float>(i) + random.Range(0.0f, 0.8f)) / static_cast<float>(decorations);
    float f = at * static_cast<float>(ring.size());
    size_t k = static_cast<size_t>(f) % ring.size();
    Vector3 p = Vector3::Lerp(ring[k], ring[(k + 1) % ring.size()], f - std::floor(f));
    const char* kind = kinds[random.Range(0, 4)];
    auto& piece = scene.CreateObject(kind, &dressing.transform());
    piece.transform().SetLocalPosition(p);
    piece.transform().SetLocalRotation(Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0));
    float scale = random.Range(0.8f, 1.25f);
    piece.transform().SetLocalScale({scale, scale, scale});
    AddMesh(piece, art.GetMesh(kind), art.GetMaterial("environment"));
  }
  return look;
}

}  // namespace haulhold
