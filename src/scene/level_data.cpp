/*
 * Answers questions about a level's data: which number a name stands for, where the ground is, and
 * where a scattered item may lie. Scattering draws points in a rule's disc and keeps those on free
 * ground, which means on an island or bridge and outside the lots and obstacles. The level is only
 * read, and each rule seeds its own generator, so one rule's items do not depend on the other
 * rules.
 */
#include "scene/level_data.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "engine/math/mathf.h"

namespace haulhold {

namespace {

// The order is the numbering: "Green" is fraction 2, so moving a name changes what stored numbers
// mean.
constexpr std::array<std::string_view, kDataFractionCount> kFractionNames = {"Blue",   "Red",  "Green",   "Orange",
                                                                             "Violet", "Cyan", "Magenta", "Yellow"};
constexpr std::array<std::string_view, kDataCurrencyCount> kCurrencyNames = {"wood", "stone", "brick"};

// How far a scattered item keeps from the shore, lots and obstacles.
constexpr float kItemClearance = 0.5f;
// Bounds the search when a rule's disc holds little or no free ground.
constexpr int kDrawsPerItem = 32;

// Whether `point` lies within a box footprint of `width` × `depth` centred on `center`
// and turned by `yaw` degrees about +y, grown by `margin` on every side.
bool InFootprint(GroundPoint point, GroundPoint center, float yaw, float width, float depth, float margin) {
  float dx = point.x - center.x, dz = point.z - center.z;
  float radians = yaw * engine::Mathf::Deg2Rad;
  float c = std::cos(radians), s = std::sin(radians);
  // Into the box's own frame: the inverse of the turn about +y.
  float localX = dx * c - dz * s;
  // At yaw 90 (c = 0, s = 1) a point 2 along world +x gets localZ = 2, so it is measured against
  // the depth.
  float localZ = dx * s + dz * c;
  return std::abs(localX) <= width / 2 + margin && std::abs(localZ) <= depth / 2 + margin;
}

}  // namespace

// The match is exact, case included: "Red" gives 1, "red" gives nothing.
std::optional<int> FractionFromName(std::string_view name) {
  for (size_t i = 0; i < kFractionNames.size(); ++i)
    if (kFractionNames[i] == name) return static_cast<int>(i);
  return std::nullopt;
}

std::string_view FractionName(int fraction) {
  return fraction >= 0 && fraction < kDataFractionCount ? kFractionNames[fraction] : std::string_view{};
}

std::optional<CurrencyType> CurrencyFromName(std::string_view name) {
  for (size_t i = 0; i < kCurrencyNames.size(); ++i)
    if (kCurrencyNames[i] == name) return static_cast<CurrencyType>(i);
  return std::nullopt;
}

std::string_view CurrencyName(CurrencyType currency) {
  int number = static_cast<int>(currency);
  return number >= 0 && number < kDataCurrencyCount ? kCurrencyNames[number] : std::string_view{};
}

// Levels count from 0, and one outside the list has radius 0. With areaScale 4 and a level size of
// 1.5 the radius is 4 / 2 * 1.5 = 3.
float BuildingData::AreaRadius(int level) const {
  if (level < 0 || level >= static_cast<int>(towerLevels.size())) return 0;
  return areaScale / 2 * towerLevels[level];
}

// The pointer leads into the level's own list, so it lasts only while that list is unchanged. Of
// equal ids the first wins.
const BuildingData* LevelData::FindBuilding(std::string_view id) const {
  for (const BuildingData& b : buildings)
    if (b.id == id) return &b;
  return nullptr;
}

float BridgeData::Length() const { return std::hypot(to.x - from.x, to.z - from.z); }

bool IsOnGround(const IslandData& island, GroundPoint point, float margin) {
  // The signed distance to a rounded rectangle: negative inside.
  float halfW = island.width / 2, halfD = island.depth / 2;
  // A corner radius above half the shorter side would make the straight parts negative.
  float r = std::min(island.cornerRadius, std::min(halfW, halfD));
  float qx = std::abs(point.x - island.center.x) - (halfW - r);
  float qz = std::abs(point.z - island.center.z) - (halfD - r);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qz, 0.0f));
  float inside = std::min(std::max(qx, qz), 0.0f);
  // For a 20 by 10 island with radius 2, a point 9.5 from the centre along x gives 1.5 + 0 - 2 =
  // -0.5, which just passes a margin of 0.5.
  if (outside + inside - r > -margin) return false;
  for (const LakeData& lake : island.lakes)
    if (std::hypot(point.x - lake.center.x, point.z - lake.center.z) < lake.radius + margin) return false;
  return true;
}

bool IsOnBridge(const BridgeData& bridge, GroundPoint point, float margin) {
  float length = bridge.Length();
  // Guards the divisions by length below.
  if (length <= 0) return false;
  float ax = (bridge.to.x - bridge.from.x) / length, az = (bridge.to.z - bridge.from.z) / length;
  float dx = point.x - bridge.from.x, dz = point.z - bridge.from.z;
  float along = dx * ax + dz * az;
  float across = std::abs(dz * ax - dx * az);
  // The margin narrows the sides but not the ends, so the strip still reaches both bridge heads.
  return along >= 0 && along <= length && across <= bridge.width / 2 - margin;
}

bool IsOnGround(const LevelData& level, GroundPoint point, float margin) {
  if (IsOnGround(level.island, point, margin)) return true;
  for (const IslandData& island : level.moreIslands)
    if (IsOnGround(island, point, margin)) return true;
  for (const BridgeData& bridge : level.bridges)
    if (IsOnBridge(bridge, point, margin)) return true;
  return false;
}

bool IsFreeGround(const LevelData& level, GroundPoint point) {
  if (!IsOnGround(level, point, kItemClearance)) return false;
  for (const BuildingData& b : level.buildings)
    if (InFootprint(point, b.position, b.yaw, b.triggerSize.x, b.triggerSize.z, kItemClearance)) return false;
  for (const ObstacleData& o : level.obstacles)
    if (InFootprint(point, o.position, o.yaw, o.size.x, o.size.z, kItemClearance)) return false;
  return true;
}

std::vector<PlacedItemData> ExpandScatter(const LevelData& level, const ScatterRule& rule) {
  std::vector<PlacedItemData> items;
  if (rule.count <= 0) return items;
  items.reserve(static_cast<size_t>(rule.count));
  // The same seed over the same level data repeats the same items.
  engine::Random random(rule.seed);
  for (int i = 0; i < rule.count; ++i) {
    // Drawn once per item, before its position. A fixed type uses no draw, so setting one shifts
    // the positions that follow.
    CurrencyType type = rule.type ? *rule.type : static_cast<CurrencyType>(random.Range(0, kDataCurrencyCount));
    for (int draw = 0; draw < kDrawsPerItem; ++draw) {
      // Uniform over the disc's area.
      float distance = rule.radius * std::sqrt(random.Value());
      float angle = random.Range(0.0f, 2 * engine::Mathf::PI);
      GroundPoint at{rule.center.x + distance * std::cos(angle), rule.center.z + distance * std::sin(angle)};
      // Only the ground, lots and obstacles count here, so items may lie close to each other.
      // After the last failed draw the item is left out, and the result can be shorter than
      // rule.count.
      if (!IsFreeGround(level, at)) continue;
      items.push_back({type, at, rule.fractions});
      break;
    }
  }
  return items;
}

std::vector<PlacedItemData> ExpandScatter(const LevelData& level) {
  std::vector<PlacedItemData> items;
  for (const ScatterRule& rule : level.items.scatter) {
    std::vector<PlacedItemData> some = ExpandScatter(level, rule);
    items.insert(items.end(), some.begin(), some.end());
  }
  return items;
}

}  // namespace haulhold
