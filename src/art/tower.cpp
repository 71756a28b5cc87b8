/*
 * Builds the meshes of the tower at each level, of its ruins and of its territory disc, and hangs
 * the looks made from them on game objects. The tower is gathered in two builders at once, one for
 * neutral parts and one for team-coloured parts, so that the two can be drawn apart. Heights stack
 * upwards from the foundation, each part starting from the one below, so a changed height moves
 * all that stands on it.
 */
#include "art/tower.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "art/look_parts.h"
#include "art/mesh_builder.h"
#include "art/palette.h"
#include "engine/core/format.h"
#include "engine/math/mathf.h"

namespace haulhold {

using engine::Color32;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr int kSides = 12;  // faces, not corners, towards -z and ±x with the turn below
// Shared with the ruins, so that their stub matches the shaft that stood there.
constexpr float kShaftRadius = 1.2f;
}  // namespace

ModelMeshes BuildTowerModel(int level) {
  level = std::clamp(level, 0, kBuildingTopModel);
  MeshBuilder n, t;
  n.AddFrustum({0, 0, 0}, 1.7f, 1.55f, 0.45f, kSides, tones::kFoundation, tones::kFoundation, 15);
  if (level == 0) {
    for (int i = 0; i < 4; ++i) {
      // Posts at 45°, 135°, 225° and 315° stand at about ±0.85 in x and z.
      float a = (45.0f + 90.0f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
      n.AddCylinder({1.2f * std::cos(a), 0.45f, 1.2f * std::sin(a)}, 0.07f, 1.3f, 6, tones::kBeam, tones::kBeam);
    }
    n.AddCylinder({-0.85f, 0.45f, -0.85f}, 0.05f, 1.2f, 6, tones::kBeam, tones::kBeam);
    // The board's left edge, at -0.52 - 0.3 = -0.82, lies inside the corner post, so it looks
    // fixed to it.
    t.AddBox({-0.52f, 1.43f, -0.85f}, {0.6f, 0.36f, 0.04f}, tones::kTeam);
    std::string name = "tower_0";
    return {n.Build(name), t.Build(name + "_team")};
  }

  // The shaft grows a storey per level; timber bands mark the storeys.
  const float storey = 1.15f, base = 0.45f;
  float shaft = 1.4f + storey * static_cast<float>(level);
  n.AddFrustum({0, base, 0}, kShaftRadius, kShaftRadius * 0.9f, shaft, kSides, tones::kWall, tones::kWall, 15);
  for (int s = 1; s <= level; ++s) {
    // Dividing by level + 1 keeps the last band below the platform. At level 3 the shaft is 4.85
    // high and the bands sit at about 1.66, 2.88 and 4.09. Their spacing is 1.15 + 0.25 / (level +
    // 1), so a window, whose top is 0.8 above its band, fits at any level.
    float y = base + shaft * static_cast<float>(s) / static_cast<float>(level + 1);
    // Follows the shaft's taper, 10% from foot to top, and stands 0.06 proud of it.
    float r = kShaftRadius * (1 - 0.1f * (y - base) / shaft) + 0.06f;
    n.AddCylinder({0, y - 0.07f, 0}, r, 0.14f, kSides, tones::kBeam, tones::kBeam, 15);
    // A window per storey towards the camera and to each side.
    for (Vector3 out : {Vector3::back(), Vector3::left(), Vector3::right()}) {
      // Turns the local z axis outwards, so one set of box sizes serves all three sides.
      n.Push(Vector3{0, y + 0.5f, 0} + out * (r - 0.02f), Quaternion::LookRotation(out));
      n.AddBox({0, 0, 0}, {0.38f, 0.6f, 0.1f}, tones::kBeam);
      // Deeper than the frame by 0.02 on each face; at equal depth the two surfaces would coincide
      // and flicker.
      n.AddBox({0, 0, 0}, {0.26f, 0.46f, 0.14f}, tones::kGlass);
      n.Pop();
    }
  }
  n.AddBox({0, base + 0.55f, -kShaftRadius}, {0.7f, 1.1f, 0.2f}, tones::kDoor);

  // Battlements on a wider platform, then the spire.
  float top = base + shaft;
  n.AddCylinder({0, top, 0}, 1.4f, 0.3f, kSides, tones::kFoundation, tones::kFoundation, 15);
  for (int i = 0; i < kSides; ++i) {
    float a = (360.0f * static_cast<float>(i) / kSides) * engine::Mathf::Deg2Rad;
    // Angles here rise from +x to +z, while a positive turn about y goes the other way, hence the
    // minus. It points each block's local x outwards: 0.3 is its thickness and 0.42 its width
    // along the rim.
    n.Push({1.25f * std::cos(a), top + 0.3f, 1.25f * std::sin(a)}, Quaternion::Euler(0, -a * engine::Mathf::Rad2Deg, 0));
    n.AddBox({0, 0.2f, 0}, {0.3f, 0.4f, 0.42f}, tones::kFoundation);
    n.Pop();
  }
  float spire = 1.8f + 0.2f * static_cast<float>(level);
  t.AddFrustum({0, top + 0.3f, 0}, 1.3f, 0, spire, kSides, tones::kTeam, tones::kTeamDark, 15);
  float tip = top + 0.3f + spire;
  // Starts 0.3 below the tip, so the pole grows out of the cone without a gap.
  n.AddCylinder({0, tip - 0.3f, 0}, 0.05f, 1.2f, 6, tones::kBeam, tones::kBeam);
  t.AddBox({0.36f, tip + 0.62f, 0}, {0.66f, 0.4f, 0.04f}, tones::kTeam);
  // From the third level banners hang down the front.
  if (level >= 3)
    for (float x : {-0.5f, 0.5f})
      t.AddBox({x, top - 1.0f, -kShaftRadius * 0.93f - 0.05f}, {0.42f, 1.5f, 0.05f}, tones::kTeamShade);
  std::string name = engine::Format("tower_{0}", level);
  return {n.Build(name), t.Build(name + "_team")};
}

std::shared_ptr<engine::Mesh> BuildTowerRuinsMesh() {
  MeshBuilder b;
  b.SetFaceJitter(0.08f);
  b.AddFrustum({0, 0, 0}, 1.7f, 1.55f, 0.4f, kSides, tones::kCharred, tones::kCharred, 15);
  b.AddFrustum({0, 0.4f, 0}, kShaftRadius, kShaftRadius * 0.95f, 0.5f, kSides, tones::kRubble, tones::kCharred, 15);
  // The broken rim: blocks of different heights around the stub.
  for (int i = 0; i < kSides; ++i) {
    // Leaves out blocks 2, 5, 8 and 11, so eight remain in pairs with gaps between.
    if (i % 3 == 2) continue;
    float a = (360.0f * static_cast<float>(i) / kSides + 15) * engine::Mathf::Deg2Rad;
    // A fixed pattern instead of a random draw: the remainder gives 0, 3, 1, 0 for blocks 0, 1, 3
    // and 4, so heights of 0.3, 0.8, 0.47 and 0.3, the same on every build.
    float h = 0.3f + 0.5f * static_cast<float>((i * 7) % 4) / 3.0f;
    b.Push({1.0f * std::cos(a), 0.9f, 1.0f * std::sin(a)}, Quaternion::Euler(0, -a * engine::Mathf::Rad2Deg, 0));
    b.AddBox({0, h * 0.5f, 0}, {0.4f, h, 0.7f}, tones::kRubble, tones::kCharred);
    b.Pop();
  }
  for (int i = 0; i < 5; ++i) {
    float a = (30.0f + 72.0f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
    b.AddRock({1.9f * std::cos(a), 0.2f, 1.9f * std::sin(a)}, {0.32f, 0.24f, 0.3f}, 0, 0.2f,
              static_cast<uint32_t>(70 + i), tones::kRubble);
  }
  return b.Build("tower_ruins");
}

std::shared_ptr<engine::Mesh> BuildTerritoryDiscMesh() {
  const int segments = 72;
  std::vector<Vector3> v{{0, 0, 0}};
  std::vector<engine::Vector2> uv{{0.5f, 0.5f}};
  for (int i = 0; i < segments; ++i) {
    float a = 360.0f * static_cast<float>(i) / segments * engine::Mathf::Deg2Rad;
    float x = 0.5f * std::cos(a), z = 0.5f * std::sin(a);
    v.push_back({x, 0, z});
    uv.push_back({x + 0.5f, z + 0.5f});
  }
  std::vector<uint32_t> tri;
  for (uint32_t i = 0; i < segments; ++i)  // angles rise from +x to +z: this order faces up
    tri.insert(tri.end(), {0u, 1 + (i + 1) % segments, 1 + i});
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetName("territory_disc");
  mesh->SetVertices(v);
  mesh->SetNormals(std::vector<Vector3>(v.size(), Vector3::up()));
  mesh->SetColors(std::vector<Color32>(v.size(), Color32{255, 255, 255}));
  mesh->SetUv(uv);
  mesh->SetTriangles(tri);
  return mesh;
}

BuildingLook AddTowerLook(engine::GameObject& root, ArtLibrary& art, int fraction, int levelCount) {
  return AddBuildingLook(root, art, fraction, levelCount, BuildingStyle::Tower);
}

// The disc's lift is in the area's local space, so the area's y scale multiplies it.
engine::MeshRenderer* AddTerritoryLook(engine::GameObject& area, ArtLibrary& art) {
  auto& disc = AddMeshObject(area, "Disc", art.GetMesh("territory_disc"), art.GetMaterial("territory"));
  // Above the grass and the lot, under everything standing.
  disc.gameObject().transform().SetLocalPosition({0, 0.015f, 0});
  return &disc;
}

}  // namespace haulhold
