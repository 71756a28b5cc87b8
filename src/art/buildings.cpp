/*
 * Models the buildings from simple solids and assembles them into scene objects. The level models
 * and the lot fill two MeshBuilders in the same coordinates, one neutral and one for the parts in
 * the owner's colour, so the two meshes line up when drawn together. The houses stand at y = 0.3,
 * the top of the slab Foundation lays. AddBuildingLook takes the meshes from the ArtLibrary, which
 * files them under the names given to Build.
 */
#include "art/buildings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/art_library.h"
#include "art/look_parts.h"
#include "art/mesh_builder.h"
#include "art/palette.h"
#include "engine/core/format.h"
#include "engine/math/mathf.h"

namespace haulhold {

using engine::Quaternion;
using engine::Vector3;

namespace {

struct HouseSpec {
  Vector3 at;  // centre of the walls' foot
  float width, depth, wallHeight, roofHeight;
  // Divides wallHeight evenly and adds no height, so it must be at least 1.
  int floors = 1;
  bool door = true;
  bool chimney = false;
};

// A window on the wall whose outward normal is `out`: a timber frame with the glass
// standing a little proud of it.
void Window(MeshBuilder& b, Vector3 centre, Vector3 out) {
  // Turns local z to the outward normal, so the same boxes serve every wall. Both are centred on
  // the wall plane: the frame stands out 0.03 and the glass 0.05.
  b.Push(centre, Quaternion::LookRotation(out));
  b.AddBox({0, 0, 0}, {0.56f, 0.62f, 0.06f}, tones::kBeam);
  b.AddBox({0, 0, 0}, {0.42f, 0.48f, 0.1f}, tones::kGlass);
  b.Pop();
}

void House(MeshBuilder& n, MeshBuilder& t, const HouseSpec& h) {
  const Vector3 o = h.at;
  const float hx = h.width * 0.5f, hz = h.depth * 0.5f, top = h.wallHeight;
  n.AddBox(o + Vector3{0, top * 0.5f, 0}, {h.width, top, h.depth}, tones::kWall);
  // Timber: corner posts and a band under every floor above the first.
  for (float x : {-hx, hx})
    for (float z : {-hz, hz}) n.AddBox(o + Vector3{x, top * 0.5f, z}, {0.16f, top, 0.16f}, tones::kBeam);
  // Level 3's walls, 2.7 over two floors, give 1.35, where the single band sits.
  float floor = top / static_cast<float>(h.floors);
  for (int f = 1; f < h.floors; ++f)
    n.AddBox(o + Vector3{0, floor * static_cast<float>(f), 0}, {h.width + 0.08f, 0.12f, h.depth + 0.08f},
             tones::kBeam);

  // The front faces the camera (-z): a door, and windows on every floor and side.
  for (int f = 0; f < h.floors; ++f) {
    float y = floor * (static_cast<float>(f) + 0.58f);
    // One window for each full 1.1 of width, at least one, centred in equal shares: width 3.0
    // gives two, at x = -0.75 and 0.75.
    int across = std::max(1, static_cast<int>(h.width / 1.1f));
    for (int i = 0; i < across; ++i) {
      float x = -hx + h.width * (static_cast<float>(i) + 0.5f) / static_cast<float>(across);
      // Half the door (0.33) plus half a window (0.28) is 0.61, so windows nearer the middle would
      // run into the door. At width 2.2 both fall at 0.55 from it, so the level 1 house has only
      // its door in front.
      if (f == 0 && h.door && std::fabs(x) < 0.6f) continue;
      Window(n, o + Vector3{x, y, -hz}, Vector3::back());
    }
    for (float x : {-hx, hx}) Window(n, o + Vector3{x, y, 0}, {x < 0 ? -1.0f : 1.0f, 0, 0});
  }
  if (h.door) {
    n.AddBox(o + Vector3{0, 0.5f, -hz}, {0.66f, 1.0f, 0.1f}, tones::kDoor);
    t.AddBox(o + Vector3{0, 1.1f, -hz - 0.18f}, {0.95f, 0.08f, 0.42f}, tones::kTeamShade);  // the awning
  }

  // The gable, in the walls' colour, under a roof of two team-coloured slabs.
  n.Push(o + Vector3{0, top, 0}, Quaternion::Euler(0, 90, 0));
  n.AddPrism({{-hz, 0}, {0, h.roofHeight}, {hz, 0}}, h.width, tones::kWall, tones::kWall);
  n.Pop();
  const float overhang = 0.28f, thick = 0.14f;
  // Length and pitch of one roof side, from ridge to wall top: hz 1.0 and roofHeight 0.9 give
  // about 1.35 and 42 degrees.
  float slope = std::sqrt(hz * hz + h.roofHeight * h.roofHeight);
  float angle = std::atan2(h.roofHeight, hz) * engine::Mathf::Rad2Deg;
  for (float side : {-1.0f, 1.0f}) {
    Vector3 ridge = o + Vector3{0, top + h.roofHeight, 0}, eave = o + Vector3{0, top, side * hz};
    Vector3 down = (eave - ridge) / slope;
    Vector3 normal = {0, hz / slope, side * h.roofHeight / slope};
    // The slab starts 0.06 beyond the ridge, where the two sides overlap and close the seam, and
    // ends overhang past the wall. The centre is shifted to match, and out by half the thickness
    // so the underside lies on the gable's edge.
    float length = slope + overhang + 0.06f;
    Vector3 centre = ridge + down * (length * 0.5f - 0.06f) + normal * (thick * 0.5f);
    // The sign follows the side, which brings the box's z axis onto the slope and its y axis onto
    // normal.
    t.Push(centre, Quaternion::Euler(side * angle, 0, 0));
    t.AddBox({0, 0, 0}, {h.width + 2 * overhang, thick, length}, tones::kTeamShade, tones::kTeam);
    t.Pop();
  }
  if (h.chimney) {
    // In roof heights, the shaft is 1.3 tall around a centre at 0.55, so it starts 0.1 below the
    // wall tops and ends 0.2 above the ridge.
    Vector3 c = o + Vector3{hx * 0.45f, top + h.roofHeight * 0.55f, hz * 0.35f};
    n.AddBox(c, {0.42f, h.roofHeight * 1.3f, 0.42f}, tones::kFoundation);
    n.AddBox(c + Vector3{0, h.roofHeight * 0.65f + 0.05f, 0}, {0.52f, 0.12f, 0.52f}, tones::kCharred);
  }
}

void Foundation(MeshBuilder& n, float width, float depth) {
  n.AddRoundedBox({0, 0.15f, 0}, {width, 0.3f, depth}, 0.08f, 1, tones::kFoundation);
}

// A pole with a pennant at its top, the pennant in the team's colour.
void Flag(MeshBuilder& n, MeshBuilder& t, Vector3 foot, float height) {
  n.AddCylinder(foot, 0.05f, height, 6, tones::kBeam, tones::kBeam);
  t.AddBox(foot + Vector3{0.33f, height - 0.22f, 0}, {0.6f, 0.36f, 0.04f}, tones::kTeam);
}

// The posts rise from 0.3 to 1.2, where BuildBuildingModel plants the level 0 flag on one of them,
// so the two must change together.
void Scaffold(MeshBuilder& n, float half) {
  for (float x : {-half, half})
    for (float z : {-half, half}) n.AddCylinder({x, 0.3f, z}, 0.07f, 0.9f, 6, tones::kBeam, tones::kBeam);
  // A pile of planks waiting to be built with.
  for (int i = 0; i < 3; ++i)
    n.AddBox({0.2f, 0.36f + 0.12f * static_cast<float>(i), -0.3f + 0.05f * static_cast<float>(i)},
             {1.6f, 0.1f, 0.3f}, tones::kBeam);
}

}  // namespace

ModelMeshes BuildBuildingModel(int level) {
  // Clamped before both the switch and the name, so a level beyond the top yields the top model
  // under its own name.
  level = std::clamp(level, 0, kBuildingTopModel);
  MeshBuilder n, t;
  switch (level) {
    case 0:
      Foundation(n, 2.8f, 2.8f);
      Scaffold(n, 1.15f);
      Flag(n, t, {-1.15f, 1.2f, -1.15f}, 0.6f);
      break;
    case 1:
      Foundation(n, 3.0f, 3.0f);
      House(n, t, {{0, 0.3f, 0}, 2.2f, 2.0f, 1.3f, 0.9f, 1, true, false});
      break;
    case 2:
      Foundation(n, 3.4f, 3.2f);
      House(n, t, {{0, 0.3f, 0}, 2.8f, 2.4f, 1.6f, 1.1f, 1, true, true});
      break;
    case 3:
      Foundation(n, 3.7f, 3.4f);
      House(n, t, {{0, 0.3f, 0}, 3.0f, 2.6f, 2.7f, 1.3f, 2, true, true});
      break;
    case 4:
      Foundation(n, 5.0f, 3.6f);
      House(n, t, {{-0.6f, 0.3f, 0}, 3.0f, 2.7f, 2.8f, 1.35f, 2, true, true});
      // The annex begins at x = 0.9, where the main house ends. Having no door, it keeps its
      // single centred window.
      House(n, t, {{1.65f, 0.3f, 0.1f}, 1.5f, 2.1f, 1.5f, 0.8f, 1, false, false});
      break;
    default:
      Foundation(n, 6.4f, 3.8f);
      House(n, t, {{0, 0.3f, 0}, 3.2f, 2.8f, 3.0f, 1.45f, 2, true, true});
      House(n, t, {{-2.3f, 0.3f, 0.1f}, 1.4f, 2.2f, 1.7f, 0.85f, 1, false, false});
      House(n, t, {{2.3f, 0.3f, 0.1f}, 1.4f, 2.2f, 1.7f, 0.85f, 1, false, false});
      // The pole starts at 4.6, under the ridge at 0.3 + 3.0 + 1.45 = 4.75, so no gap shows.
      Flag(n, t, {0, 4.6f, 0}, 1.2f);
      break;
  }
  std::string name = engine::Format("building_{0}", level);
  return {n.Build(name), t.TriangleCount() > 0 ? t.Build(name + "_team") : nullptr};
}

ModelMeshes BuildLotModel() {
  MeshBuilder n, t;
  const float half = 2.1f;
  n.AddBox({0, 0.03f, 0}, {2 * half, 0.06f, 2 * half}, tones::kLot);
  // A dashed white border: "build here".
  const int dashes = 5;
  // 4.2 over five dashes is 0.84; a dash fills 0.6 of that, about 0.5, and the rest is gap.
  float step = 2 * half / dashes;
  for (int i = 0; i < dashes; ++i) {
    float c = -half + step * (static_cast<float>(i) + 0.5f);
    for (float e : {-half + 0.12f, half - 0.12f}) {
      n.AddBox({c, 0.07f, e}, {step * 0.6f, 0.04f, 0.14f}, tones::kLotBorder);
      n.AddBox({e, 0.07f, c}, {0.14f, 0.04f, step * 0.6f}, tones::kLotBorder);
    }
  }
  for (float x : {-half, half})
    for (float z : {-half, half}) n.AddCylinder({x, 0, z}, 0.08f, 0.7f, 6, tones::kBeam, tones::kBeam);
  // Pennants on the front posts tell whose lot it is.
  for (float x : {-half, half}) t.AddBox({x + (x < 0 ? 0.22f : -0.22f), 0.55f, -half}, {0.4f, 0.26f, 0.04f}, tones::kTeam);
  return {n.Build("building_lot"), t.Build("building_lot_team")};
}

std::shared_ptr<engine::Mesh> BuildBuildingRuinsMesh() {
  MeshBuilder b;
  b.SetFaceJitter(0.08f);
  b.AddRoundedBox({0, 0.12f, 0}, {3.4f, 0.24f, 3.2f}, 0.06f, 1, tones::kCharred);
  // Stubs of the walls, broken at different heights.
  struct Stub {
    // The foot of the stub, on the slab's top at 0.24; the box is raised by half its height below,
    // so it stands there.
    Vector3 at, size;
    float yaw;
  };
  const Stub stubs[] = {{{-1.1f, 0.24f, -1.0f}, {0.9f, 1.1f, 0.3f}, 4},   {{0.4f, 0.24f, -1.05f}, {1.1f, 0.55f, 0.3f}, -3},
                        {{1.25f, 0.24f, 0.2f}, {0.3f, 0.85f, 1.4f}, 6},   {{-1.25f, 0.24f, 0.6f}, {0.3f, 0.45f, 1.2f}, -5},
                        {{0.2f, 0.24f, 1.1f}, {1.3f, 0.35f, 0.3f}, 2}};
  for (const Stub& s : stubs) {
    b.Push(s.at, Quaternion::Euler(0, s.yaw, 0));
    b.AddBox({0, s.size.y * 0.5f, 0}, s.size, tones::kRubble, tones::kCharred);
    b.Pop();
  }
  b.Push({0.1f, 0.4f, 0.1f}, Quaternion::Euler(0, 35, 14));
  b.AddBox({0, 0, 0}, {2.2f, 0.16f, 0.18f}, tones::kBeam);  // a fallen beam
  b.Pop();
  for (int i = 0; i < 6; ++i) {
    float a = static_cast<float>(i) * 61.0f * engine::Mathf::Deg2Rad;
    b.AddRock({1.0f * std::cos(a), 0.3f, 0.9f * std::sin(a)}, {0.28f, 0.2f, 0.25f}, 0, 0.2f,
              static_cast<uint32_t>(50 + i), tones::kRubble);
  }
  return b.Build("building_ruins");
}

BuildingLook AddBuildingLook(engine::GameObject& root, ArtLibrary& art, int fraction, int levelCount,
                             BuildingStyle style) {
  engine::Scene& scene = root.scene();
  auto buildings = art.GetMaterial("buildings");
  auto team = art.FractionMaterial(fraction);
  const char* prefix = style == BuildingStyle::Tower ? "tower" : "building";
  BuildingLook look;
  levelCount = std::max(levelCount, 1);

  auto& content = scene.CreateObject("Content", &root.transform());
  look.content = &content;
  for (int k = 0; k < levelCount; ++k) {
    // Levels past the last model repeat it, so look.models still has one entry for each level, in
    // order.
    int model = std::min(k, kBuildingTopModel);
    std::string name = engine::Format("{0}_{1}", prefix, model);
    auto& renderer = AddMeshObject(content, engine::Format("Level{0}", k), art.GetMesh(name), buildings);
    // Parented to the level's own object, so switching a level on or off takes its team part
    // along.
    if (auto teamMesh = art.FindMesh(name + "_team")) AddMeshObject(renderer.gameObject(), "Team", teamMesh, team);
    // Leaves one level active: index 1, or 0 when there is only one.
    renderer.gameObject().SetActive(k == std::min(1, levelCount - 1));
    look.models.push_back(&renderer);
  }
  // Content and Ruins start inactive, so only the lot shows at first.
  content.SetActive(false);

  auto& placeholder = scene.CreateObject("Placeholder", &root.transform());
  AddMeshObject(placeholder, "Lot", art.GetMesh("building_lot"), buildings);
  AddMeshObject(placeholder, "LotTeam", art.GetMesh("building_lot_team"), team);
  look.placeholder = &placeholder;

  auto& ruins = scene.CreateObject("Ruins", &root.transform());
  AddMeshObject(ruins, "Rubble", art.GetMesh(engine::Format("{0}_ruins", prefix)), buildings);
  ruins.SetActive(false);
  look.ruins = &ruins;

  auto& tag = scene.CreateObject("PriceTag", &root.transform());
  tag.transform().SetLocalPosition({0, 1.4f, -3.0f});
  look.priceTagPoint = &tag.transform();
  return look;
}

}  // namespace haulhold
