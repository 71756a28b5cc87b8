#include "scene/level_builder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "art/art_library.h"
#include "art/buildings.h"
#include "art/characters.h"
#include "art/ground_pieces.h"
#include "art/island.h"
#include "art/look_parts.h"
#include "art/price_tag_look.h"
#include "camera/keep_on_screen.h"
#include "art/resources.h"
#include "art/tower.h"
#include "camera/look_as_camera.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/buildings/area.h"
#include "game/buildings/building.h"
#include "game/buildings/building_section.h"
#include "game/buildings/price_tag.h"
#include "game/buildings/price_tag_item.h"
#include "game/buildings/tower.h"
#include "game/carrying/backpack.h"
#include "game/carrying/backpack_item.h"
#include "game/carrying/multi_highlight.h"
#include "game/carrying/pickable.h"
#include "game/carrying/resources_pack.h"
#include "game/characters/bot.h"
#include "game/flow/level.h"

namespace haulhold {

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kWallHeight = 3;
constexpr float kSlabHeight = 1;
constexpr float kWallThickness = 1;
constexpr int kCornerSegments = 6;
// Buildings stand on a solid block a little smaller than their lot.
const Vector3 kBuildingSolid{2.6f, 3, 2.6f};
// Where the tag stands, from the building, as the camera (looking along +z) sees it,
// and how big: readable from the game's camera without hiding the ground around.
const Vector3 kTagOffset{2.6f, 1.5f, -2.9f};
constexpr float kTagScale = 0.6f;

Vector3 OnGround(GroundPoint p) { return {p.x, 0, p.z}; }
Quaternion Yaw(float degrees) { return Quaternion::Euler(0, degrees, 0); }

GameObject& Child(GameObject& parent, std::string name, Vector3 at = {}) {
  GameObject& o = parent.scene().CreateObject(std::move(name), &parent.transform());
  o.transform().SetLocalPosition(at);
  return o;
}

std::vector<FractionType> Fractions(const std::vector<int>& numbers) {
  std::vector<FractionType> out;
  out.reserve(numbers.size());
  for (int n : numbers) out.push_back(static_cast<FractionType>(n));
  return out;
}

std::shared_ptr<Price> PriceOf(const BuildingLevelData& level) {
  std::vector<std::shared_ptr<Price::Currency>> currencies;
  for (const PriceEntry& e : level.price) currencies.push_back(Price::Currency::Create(e.currency, e.amount));
  return std::make_shared<Price>(std::move(currencies));
}

// A section of a building: the object with the BuildingSection, and below it the one
// part it shows and hides — which holds the look and, for the content and the lot, the
// section's "Building" trigger (collider -> part -> section).
BuildingSection& AddSection(GameObject& building, const char* name, GameObject* look, const BuildingData& data,
                            bool withTrigger) {
  GameObject& sectionObject = Child(building, name);
  auto& section = sectionObject.AddComponent<BuildingSection>();
  GameObject& parts = Child(sectionObject, "Parts");
  section.parts.emplace_back(&parts);
  if (look) {
    look->transform().SetParent(&parts.transform(), false);
    look->SetActive(true);
  }
  if (withTrigger) {
    // What stands blocks the way; ruins do not, so what a destroyed building drops
    // around its middle can be picked up.
    GameObject& solid = Child(parts, "Solid");
    solid.SetLayer(kObstacleLayer);
    solid.AddComponent<engine::BoxCollider>(kBuildingSolid, Vector3{0, kBuildingSolid.y / 2, 0});
    GameObject& trigger = Child(parts, "Trigger");
    trigger.SetTag("Building");
    trigger.SetLayer(kTerritoryLayer);
    Vector3 size = data.triggerSize;
    trigger.AddComponent<engine::BoxCollider>(size, Vector3{0, size.y / 2, 0}).SetIsTrigger(true);
  }
  return section;
}

}  // namespace

Pickable& LevelBuilder::AddItem(GameObject& parent, CurrencyType type, Vector3 position,
                                const std::vector<int>& fractions) const {
  GameObject& o = Child(parent, "Item", position);
  o.SetTag("Pickable");
  o.SetLayer(kTerritoryLayer);
  o.transform().SetLocalRotation(Yaw(static_cast<float>((static_cast<int>(position.x * 37 + position.z * 91) % 360))));
  float radius = settings_.items[static_cast<size_t>(type)].triggerRadius;
  auto& trigger = o.AddComponent<engine::SphereCollider>(radius, Vector3{0, 0.2f, 0});
  trigger.SetIsTrigger(true);
  auto& item = o.AddComponent<BackpackItem>();
  item.id = static_cast<int>(type);
  ResourceLook look = AddResourceLook(o, art_, type);
  auto& highlight = look.highlight->AddComponent<MultiHighlight>();
  highlight.sprite = look.ring;
  auto& pickable = o.AddComponent<Pickable>();
  pickable.collider = &trigger;
  pickable.multiHighlight = &highlight;
  pickable.backpackItem = &item;
  pickable.type = type;
  pickable.fractions = Fractions(fractions);
  // An item nobody may pick shows no ring until a territory claims it.
  if (fractions.empty()) highlight.Hide();
  else pickable.SetOutlineColor();
  return pickable;
}

Backpack& LevelBuilder::AddBackpack(GameObject& character, GameObject& holder, int widthCount, int heightCount,
                                    int depthCount) const {
  auto& backpack = character.AddComponent<Backpack>();
  backpack.holder = &holder;
  const BackpackSettings& s = settings_.backpack;
  backpack.widthCount = widthCount;
  backpack.heightCount = heightCount;
  backpack.depthCount = depthCount;
  backpack.widthSpacing = s.widthSpacing;
  backpack.heightSpacing = s.heightSpacing;
  backpack.depthSpacing = s.depthSpacing;
  backpack.updatePositionsTime = s.updatePositionsTime;
  return backpack;
}

engine::PrefabRef LevelBuilder::PriceLinePrefab() const {
  ArtLibrary* art = &art_;
  return engine::MakePrefab("PriceLine", [art](GameObject& root) {
    PriceTagLineLook look = AddPriceTagLineLook(root, *art, CurrencyType::Wood);
    auto& item = root.AddComponent<PriceTagItem>();
    item.rectTransform = look.rect;
    item.image = look.image;
    item.text = look.text;
  });
}

engine::PrefabRef LevelBuilder::PackPrefab(const std::vector<PackItemData>& items, const char* name) const {
  LevelBuilder builder = *this;
  return engine::MakePrefab(name, [builder, items](GameObject& root) {
    auto& pack = root.AddComponent<ResourcesPack>();
    for (const PackItemData& item : items)
      pack.pickables.emplace_back(&builder.AddItem(root, item.type, OnGround(item.at), {}));
  });
}

namespace {

// A straight stretch of wall, its centre line on the ground.
struct Segment {
  Vector3 a, b;
};

// The stretch of a-b (0 to 1) that crosses the bridge's deck, if any.
std::optional<std::pair<float, float>> Crossing(const Segment& s, const BridgeData& bridge) {
  const float length = bridge.Length();
  if (length <= 0) return std::nullopt;
  const Vector3 from = OnGround(bridge.from);
  const Vector3 along = (OnGround(bridge.to) - from) / length;
  const Vector3 across{along.z, 0, -along.x};
  // Each bound is linear along the segment: clip [0, 1] by each in turn.
  float t0 = 0, t1 = 1;
  auto clip = [&](Vector3 axis, float low, float high) {
    float start = Vector3::Dot(s.a - from, axis), rate = Vector3::Dot(s.b - s.a, axis);
    if (std::abs(rate) < 1e-6f) {
      if (start < low || start > high) t1 = -1;
      return;
    }
    float ta = (low - start) / rate, tb = (high - start) / rate;
    t0 = std::max(t0, std::min(ta, tb));
    t1 = std::min(t1, std::max(ta, tb));
  };
  clip(along, 0, length);
  clip(across, -bridge.width / 2, bridge.width / 2);
  if (t1 <= t0) return std::nullopt;
  return std::pair{t0, t1};
}

// The pieces of `s` that no bridge crosses.
std::vector<Segment> OpenFor(const Segment& s, const std::vector<BridgeData>& bridges) {
  std::vector<Segment> pieces{s};
  for (const BridgeData& bridge : bridges) {
    std::vector<Segment> kept;
    for (const Segment& piece : pieces) {
      auto cut = Crossing(piece, bridge);
      if (!cut) {
        kept.push_back(piece);
        continue;
      }
      Vector3 d = piece.b - piece.a;
      if (cut->first > 0) kept.push_back({piece.a, piece.a + d * cut->first});
      if (cut->second < 1) kept.push_back({piece.a + d * cut->second, piece.b});
    }
    pieces = std::move(kept);
  }
  return pieces;
}

// The centre line of the walls round an island, `grow` beyond its grass: its four sides
// and the chords of its corners.
std::vector<Segment> ShoreLine(const IslandData& island, float grow) {
  const float w = island.width / 2, d = island.depth / 2, r = island.cornerRadius;
  const Vector3 c = OnGround(island.center);
  std::vector<Segment> line = {
      {c + Vector3{-(w - r), 0, d + grow}, c + Vector3{w - r, 0, d + grow}},
      {c + Vector3{-(w - r), 0, -d - grow}, c + Vector3{w - r, 0, -d - grow}},
      {c + Vector3{w + grow, 0, -(d - r)}, c + Vector3{w + grow, 0, d - r}},
      {c + Vector3{-w - grow, 0, -(d - r)}, c + Vector3{-w - grow, 0, d - r}},
  };
  const float step = 90.0f / kCornerSegments;
  struct Corner {
    float x, z, from;
  } corners[] = {{w - r, d - r, 0}, {-(w - r), d - r, 90}, {-(w - r), -(d - r), 180}, {w - r, -(d - r), 270}};
  for (const Corner& k : corners) {
    for (int i = 0; i < kCornerSegments; ++i) {
      auto at = [&](int n) {
        float a = (k.from + step * static_cast<float>(n)) * engine::Mathf::Deg2Rad;
        return c + Vector3{k.x + std::cos(a) * (r + grow), 0, k.z + std::sin(a) * (r + grow)};
      };
      line.push_back({at(i), at(i + 1)});
    }
  }
  return line;
}

std::vector<Segment> CircleLine(GroundPoint center, float radius) {
  constexpr int kSegments = 24;
  std::vector<Segment> line;
  for (int i = 0; i < kSegments; ++i) {
    auto at = [&](int n) {
      float a = 2 * engine::Mathf::PI * static_cast<float>(n) / kSegments;
      return OnGround(center) + Vector3{std::cos(a) * radius, 0, std::sin(a) * radius};
    };
    line.push_back({at(i), at(i + 1)});
  }
  return line;
}

// A solid box standing on the ground along `s` (in level space) under `parent`, which
// stands at `origin`; a little longer than the stretch, so neighbours meet.
void AddWall(GameObject& parent, Vector3 origin, const Segment& s, float height) {
  Vector3 d = s.b - s.a;
  float length = d.magnitude();
  if (length < 0.05f) return;
  GameObject& o = Child(parent, "Wall", (s.a + s.b) * 0.5f - origin);
  o.SetLayer(kObstacleLayer);
  o.transform().SetLocalRotation(Yaw(std::atan2(-d.z, d.x) * engine::Mathf::Rad2Deg));
  o.AddComponent<engine::BoxCollider>(Vector3{length + 0.2f, height, kWallThickness}, Vector3{0, height / 2, 0});
}

}  // namespace

void LevelBuilder::AddIsland(GameObject& root, const IslandData& data, const std::vector<BridgeData>& bridges,
                             const char* name, bool withWater) const {
  const Vector3 origin = OnGround(data.center);
  GameObject& island = Child(root, name, origin);
  IslandShape shape;
  shape.width = data.width;
  shape.depth = data.depth;
  shape.cornerRadius = data.cornerRadius;
  IslandLook look = AddIslandLook(island, art_, shape, data.decorations, data.seed);
  // One sea is enough, and what stands on the shore must not block a bridge's head.
  if (!withWater && look.water) look.water->gameObject().SetActive(false);
  if (engine::Transform* dressing = island.transform().Find("Decorations"))
    for (engine::Transform* piece : dressing->Children()) {
      Vector3 p = piece->Position();
      for (const BridgeData& bridge : bridges) {
        BridgeData wide = bridge;
        wide.width += 3;
        if (IsOnBridge(wide, {p.x, p.z})) piece->gameObject().SetActive(false);
      }
    }
  // The walkable ground is the grass's box; walls along the grass's edge, corners
  // included, keep everyone on it, open where a bridge lands.
  GameObject& ground = Child(island, "Ground", {0, -0.5f, 0});
  ground.SetLayer(kGroundLayer);
  ground.AddComponent<engine::BoxCollider>(Vector3{data.width, 1, data.depth});
  GameObject& shore = Child(island, "Shore");
  for (const Segment& s : ShoreLine(data, kWallThickness / 2))
    for (const Segment& piece : OpenFor(s, bridges)) AddWall(shore, origin, piece, kWallHeight);

  // A lake: its look, walls just inside its edge, and a slab over its middle so the
  // navigation keeps no walled-off ground there. The slab is lower than a walker: the
  // mesh sees surfaces, and under a taller box's top there would be room to stand.
  for (const LakeData& lake : data.lakes) {
    GameObject& o = Child(island, "Lake", OnGround(lake.center) - origin);
    AddLakeLook(o, art_, lake.radius);
    for (const Segment& s : CircleLine(lake.center, lake.radius - kWallThickness / 2))
      AddWall(o, OnGround(lake.center), s, kWallHeight);
    const float side = (lake.radius - kWallThickness) * std::sqrt(2.0f);
    if (side > 0.5f) {
      GameObject& block = Child(o, "Water");
      block.SetLayer(kObstacleLayer);
      block.AddComponent<engine::BoxCollider>(Vector3{side, kSlabHeight, side}, Vector3{0, kSlabHeight / 2, 0});
    }
  }
}

void LevelBuilder::AddBridge(GameObject& parent, const BridgeData& data) const {
  const Vector3 from = OnGround(data.from), to = OnGround(data.to);
  const float length = data.Length();
  GameObject& o = Child(parent, "Bridge", from);
  // Its +z runs from one end to the other.
  o.transform().SetLocalRotation(Yaw(std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::Rad2Deg));
  AddBridgeLook(o, art_, length, data.width);
  // The deck is ground (rails included, as the islands' boxes reach under their walls);
  // the rails keep walkers on it.
  GameObject& deck = Child(o, "Ground", {0, -0.5f, length / 2});
  deck.SetLayer(kGroundLayer);
  deck.AddComponent<engine::BoxCollider>(Vector3{data.width + 2 * kWallThickness, 1, length});
  for (float side : {-1.0f, 1.0f}) {
    GameObject& rail = Child(o, "Rail", {side * (data.width + kWallThickness) / 2, 0, length / 2});
    rail.SetLayer(kObstacleLayer);
    rail.AddComponent<engine::BoxCollider>(Vector3{kWallThickness, kWallHeight, length},
                                           Vector3{0, kWallHeight / 2, 0});
  }
}

void LevelBuilder::AddObstacle(GameObject& parent, const ObstacleData& data) const {
  static const char* const kMeshes[] = {"rock", "tree", "pine", "bush"};
  const char* mesh = kMeshes[static_cast<int>(data.look)];
  GameObject& o = Child(parent, mesh, OnGround(data.position));
  o.SetLayer(kObstacleLayer);
  o.transform().SetLocalRotation(Yaw(data.yaw));
  o.AddComponent<engine::BoxCollider>(data.size, Vector3{0, data.size.y / 2, 0});
  engine::MeshRenderer& look = AddMeshObject(o, "Look", art_.GetMesh(mesh), art_.GetMaterial("environment"));
  // The look fills the box: scaled from the mesh's own size, rocks and bushes in all
  // three axes, trees by their height.
  if (auto m = art_.GetMesh(mesh)) {
    Vector3 size = m->GetBounds().size();
    auto ratio = [](float want, float have) { return have > 1e-3f ? want / have : 1.0f; };
    Vector3 scale{ratio(data.size.x, size.x), ratio(data.size.y, size.y), ratio(data.size.z, size.z)};
    if (data.look == ObstacleData::Look::Tree || data.look == ObstacleData::Look::Pine)
      scale = Vector3::one() * scale.y;
    look.transform().SetLocalScale(scale);
    look.transform().SetLocalPosition({0, -m->GetBounds().min().y * scale.y, 0});
  }
}

Building& LevelBuilder::AddBuilding(GameObject& root, const BuildingData& data) const {
  GameObject& o = Child(root, data.id, OnGround(data.position));
  o.transform().SetLocalRotation(Yaw(data.yaw));
  const int fraction = data.fractions.empty() ? 0 : data.fractions.front();
  const int levels = static_cast<int>(data.levels.size());
  bool towerLook = data.look == BuildingData::Look::Tower;
  BuildingLook look = towerLook ? AddTowerLook(o, art_, fraction, levels)
                                : AddBuildingLook(o, art_, fraction, levels, BuildingStyle::House);

  Building& building = data.IsTower() ? static_cast<Building&>(o.AddComponent<Tower>()) : o.AddComponent<Building>();
  building.id = data.id;
  building.fractions = Fractions(data.fractions);
  building.isOpenOnStart = data.isOpenOnStart;
  for (const BuildingLevelData& level : data.levels) building.levels.push_back({PriceOf(level), true});

  BuildingSection& content = AddSection(o, "Content", look.content, data, true);
  for (engine::MeshRenderer* model : look.models) content.models.emplace_back(model);
  BuildingSection& placeholder = AddSection(o, "Placeholder", look.placeholder, data, true);
  BuildingSection& ruins = AddSection(o, "Ruins", look.ruins, data, false);
  // The template shows the lot; the building's start decides.
  content.parts.front()->SetActive(false);
  ruins.parts.front()->SetActive(false);
  building.content = &content;
  building.placeholder = &placeholder;
  building.destroyedPlace = &ruins;

  // The tag stands between the building and the camera whatever the building's yaw.
  GameObject& tagObject = look.priceTagPoint->gameObject();
  PriceTagLook tagLook = AddPriceTagLook(tagObject, art_);
  // Placed after the look, whose canvas rectangle starts at its parent's origin.
  tagObject.transform().SetPosition(o.transform().Position() + kTagOffset);
  tagObject.transform().SetLocalScale(Vector3::one() * kTagScale);
  tagObject.AddComponent<LookAsCamera>();
  tagObject.AddComponent<KeepOnScreen>().panel = tagLook.bg;
  auto& tag = tagObject.AddComponent<PriceTag>();
  tag.priceTagItemPrefab = PriceLinePrefab();
  tag.priceTagItemsContainer = tagLook.container;
  tag.bg = tagLook.bg;
  tag.levelText = tagLook.levelText;
  tag.currentType = PriceTag::Type::Vertical;
  building.priceTag = &tag;

  if (data.IsTower()) {
    auto& tower = static_cast<Tower&>(building);
    GameObject& a = Child(o, "Area");
    a.SetLayer(kAreaLayer);
    // Flat: the disc's height above the ground must not grow with it.
    a.transform().SetLocalScale({data.areaScale, 1, data.areaScale});
    auto& area = a.AddComponent<Area>();
    area.renderer = AddTerritoryLook(a, art_);
    // Only its radius counts: a switched-off collider meets nothing.
    auto& disc = a.AddComponent<engine::SphereCollider>(0.0f);
    disc.SetEnabled(false);
    area.sphereCollider = &disc;
    tower.area = &area;
    for (float size : data.towerLevels) tower.towerLevels.push_back({size});
  }
  return building;
}

void LevelBuilder::AddBot(GameObject& root, const BotData& data, Level& level) const {
  GameObject& o = Child(root, "Bot", OnGround(data.position));
  o.SetLayer(kCharacterLayer);
  o.AddComponent<engine::CharacterController>(0.45f, 1.8f, Vector3{0, 0.9f, 0});
  auto& agent = o.AddComponent<engine::NavMeshAgent>();
  agent.SetSpeed(data.speed);
  agent.SetAcceleration(data.acceleration);
  agent.SetStoppingDistance(data.stoppingDistance);
  agent.SetRadius(0.45f);
  // Bots of one tower meet head-on at its door; steering round each other, two could
  // stand there for good (a few runs in a hundred). They pass through each other instead.
  agent.SetAvoidance(engine::ObstacleAvoidanceType::None);
  o.AddComponent<engine::SphereCollider>(0.9f, Vector3{0, 0.6f, 0}).SetIsTrigger(true);
  CharacterLook look = AddCharacterLook(o, art_, data.fraction);
  Backpack& backpack = AddBackpack(o, look.backpackHolder->gameObject(), data.backpack.widthCount,
                                   data.backpack.heightCount, data.backpack.depthCount);
  auto& bot = o.AddComponent<Bot>();
  bot.agent = &agent;
  bot.minDistanceToTarget = data.minDistanceToTarget;
  bot.fractions = {static_cast<FractionType>(data.fraction)};
  bot.ResourcesModule().backpack = &backpack;
  bot.ResourcesModule().unloadDuration = settings_.flight.unloadDuration;
  bot.ResourcesModule().unloadInterval = settings_.flight.unloadInterval;
  bot.ViewModule().animator = look.animator;
  for (const auto& building : level.buildings)
    if (building && building->id == data.tower) bot.tower = dynamic_cast<Tower*>(building.Get());
  level.bots.emplace_back(&bot);
}

engine::PrefabRef LevelBuilder::LevelPrefab(const LevelData& data) const {
  LevelBuilder builder = *this;
  return engine::MakePrefab("Level " + data.name, [builder, data](GameObject& root) {
    // First: the mesh exists when the bots' agents are created.
    auto& surface = root.AddComponent<engine::NavMeshSurface>();
    surface.walkableLayers = 1u << kGroundLayer;
    surface.obstacleLayers = 1u << kObstacleLayer;
    auto& level = root.AddComponent<Level>();

    builder.AddIsland(root, data.island, data.bridges, "Island", true);
    for (size_t i = 0; i < data.moreIslands.size(); ++i)
      builder.AddIsland(root, data.moreIslands[i], data.bridges, ("Island " + std::to_string(i + 2)).c_str(), false);
    if (!data.bridges.empty()) {
      GameObject& bridges = Child(root, "Bridges");
      for (const BridgeData& bridge : data.bridges) builder.AddBridge(bridges, bridge);
    }
    GameObject& obstacles = Child(root, "Obstacles");
    for (const ObstacleData& o : data.obstacles) builder.AddObstacle(obstacles, o);

    GameObject& spawn = Child(root, "Spawn", OnGround(data.spawn.position));
    spawn.transform().SetLocalRotation(Yaw(data.spawn.yaw));
    level.spawnPoint = &spawn;
    GameObject& resources = Child(root, "Resources");
    level.resourcesContainer = &resources;

    for (const BuildingData& b : data.buildings) level.buildings.emplace_back(&builder.AddBuilding(root, b));
    auto addItem = [&](const PlacedItemData& item) {
      level.pickables.emplace_back(
          &builder.AddItem(resources, static_cast<CurrencyType>(item.type), OnGround(item.position), item.fractions));
    };
    for (const PlacedItemData& item : data.items.placed) addItem(item);
    for (const PlacedItemData& item : ExpandScatter(data)) addItem(item);
    for (const BotData& bot : data.bots) builder.AddBot(root, bot, level);
  });
}

}  // namespace haulhold
