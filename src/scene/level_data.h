#pragma once
// A level template as data: what assets/levels/<name>.json holds, read by
// level_loader.h into these plain structs (no scene objects). The scene's own
// settings (assets/game.json) are in game_settings.h.
//
// Conventions. Positions on the ground are [x, z] (the ground is flat at y = 0,
// centred on the level's origin); angles are `yaw` in degrees about +y; sizes are
// [width (x), height (y), depth (z)]. Fractions are named "Blue", "Red", "Green",
// "Orange", "Violet", "Cyan", "Magenta", "Yellow" (numbers 0-7, the player's team is
// Blue); currencies "wood", "stone", "brick" (numbers 0-2). Every field not marked
// (required) is optional and takes the default written beside it; a field the
// reader does not know is an error, so a typo never passes unnoticed.
//
//   {
//     "island": {                        (required) the ground: a rounded rectangle
//       "width": 40, "depth": 60,        (required) along x and z, above 0, at most 1000
//       "cornerRadius": 8,               (required) 0.5 to half the shorter side
//       "center": [0, 0],                where its middle stands
//       "lakes": [ {                     default none; water inside the island, walled off
//         "center": [x, z],              (required) with at least 2 of ground all round it
//         "radius": 6 } ],               (required) 1 to 500
//       "decorations": 0,                trees and rocks along the beach, 0-1000
//       "seed": 1 },                     places them
//     "moreIslands": [ { ... } ],        default none; further islands, each as "island",
//                                        apart from the others (their shores 2 or more apart)
//     "bridges": [ {                     default none; a walkable deck with rails over the
//       "from": [x, z], "to": [x, z],    water: (required) each end on an island's ground,
//                                        2 to 200 apart; the shores open where it lands
//       "width": 3 } ],                  2 to 10
//     "spawn": {                         (required) where the player starts
//       "position": [0, -20],            (required)
//       "yaw": 0 },
//     "obstacles": [ {                   default none; solid, carved out of the navigation
//       "look": "rock",                  (required) "rock", "tree", "pine" or "bush"
//       "position": [x, z],              (required)
//       "yaw": 0,
//       "size": [w, h, d] } ],           (required) the collider box, each above 0
//     "buildings": [ {                   (required, at least one)
//       "id": "meadow-house-1",          (required) keys the building's saved record: unique
//       "kind": "building",              (required) "building" or "tower"
//       "fractions": ["Blue"],           (required, at least one) the first is the main one
//       "position": [x, z],              (required)
//       "yaw": 0,
//       "isOpenOnStart": false,          starts bought, at level 1 (needs two levels or more)
//       "levels": [                      (required, at least one) level k's price buys level k + 1;
//         { "price": { "wood": 5 } },    the last level's is never asked for. price: default
//         {} ],                          nothing; amounts are whole numbers from 0, in file order
//       "towerLevels": [0.3, 0.45],      (required for towers, refused on buildings) the area's
//                                        normalized size per level, one per level, each 0-10
//       "areaScale": 40,                 (required for towers, refused on buildings) the area's
//                                        world scale, above 0: its radius is scale / 2 × size
//       "trigger": { "size": [5, 3, 5] },  the "Building" trigger box of each section, centred
//                                        on the building and standing on the ground; exactly
//                                        one per section, so an array is refused
//       "look": "house" } ],             "house" or "tower"; default the kind's own
//     "bots": [ {                        default none
//       "fraction": "Red",               (required)
//       "tower": "meadow-tower-red",     (required) the id of a tower of this level that has
//                                        the bot's fraction among its own
//       "position": [x, z],              (required)
//       "speed": 3.5, "acceleration": 8, the navigation agent's, each above 0
//       "stoppingDistance": 0,           0 up to (not including) 0.1, where the walk home ends
//       "minDistanceToTarget": 3,        at least 0.1: a wander point counts as reached there
//       "backpack": { "widthCount": 2, "heightCount": 5, "depthCount": 1 } } ],
//                                        each 1-1000 and at least 5 slots in all (a bot goes
//                                        home with 5 to 7 items); spacings are game.json's
//     "items": {                         default none
//       "placed": [ {
//         "type": "wood",                (required) a currency
//         "position": [x, z],            (required)
//         "fractions": [] } ],           who may pick it up before a territory claims it
//       "scatter": [ {                   rules, kept as rules; ExpandScatter places them
//         "type": "any",                 "any" (each item drawn) or a currency
//         "count": 40,                   (required) 1-5000, at most 20000 in all
//         "center": [x, z],              (required)
//         "radius": 12,                  (required) above 0
//         "seed": 0,                     0 to 2^32 - 1
//         "fractions": [] } ] },
//     "target": {                        what `haulhold balance` holds the template to, played
//       "winRate": [0.6, 0.9],           by the autopilot: the share of seeds won, from-to in
//                                        0-1; default: its catalogue list's band
//       "seconds": [60, 180] }           game time to win: the median and the 90th percentile
//                                        within from-to, 0-3600
//   }
//
// Every position is on the ground (on an island off its lakes, or on a bridge), a bot's
// tower exists and shares its fraction, a tower has one `towerLevels` entry per level,
// and every scatter rule's items all fit on free ground: the reader refuses a file
// that breaks any of these, naming the field.
//
// Every level also has a resources container: an empty object at the level's origin
// that the builder makes and that parents the items, placed, scattered and dropped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector3.h"
#include "game/buildings/currency_type.h"

namespace haulhold {

// How many fractions and currencies the files name.
inline constexpr int kDataFractionCount = 8;
inline constexpr int kDataCurrencyCount = 3;

// "Blue" is 0 ... "Yellow" is 7; nullopt for any other text (names are case-sensitive).
std::optional<int> FractionFromName(std::string_view name);
std::string_view FractionName(int fraction);  // "" out of range
// "wood", "stone", "brick".
std::optional<CurrencyType> CurrencyFromName(std::string_view name);
std::string_view CurrencyName(CurrencyType currency);

// A point on the ground, [x, z] in the files.
struct GroundPoint {
  float x = 0, z = 0;
  bool operator==(const GroundPoint&) const = default;
};

struct LakeData {
  GroundPoint center;
  float radius = 0;
  bool operator==(const LakeData&) const = default;
};

struct IslandData {
  float width = 0, depth = 0, cornerRadius = 0;
  int decorations = 0;
  uint32_t seed = 1;
  GroundPoint center;
  std::vector<LakeData> lakes;
  bool operator==(const IslandData&) const = default;
};

struct BridgeData {
  GroundPoint from, to;
  float width = 3;
  float Length() const;
  bool operator==(const BridgeData&) const = default;
};

// A band a template's balance is held to (see "target" above).
struct TargetData {
  float winRateMin = 0, winRateMax = 1;
  float secondsMin = 0, secondsMax = 3600;
  bool operator==(const TargetData&) const = default;
};

struct SpawnData {
  GroundPoint position;
  float yaw = 0;
  bool operator==(const SpawnData&) const = default;
};

struct ObstacleData {
  enum class Look { Rock, Tree, Pine, Bush };
  Look look = Look::Rock;
  GroundPoint position;
  float yaw = 0;
  engine::Vector3 size;  // width, height, depth of the collider box
  bool operator==(const ObstacleData&) const = default;
};

// One currency of a price and how many items it asks for.
struct PriceEntry {
  CurrencyType currency = CurrencyType::Wood;
  uint64_t amount = 0;
  bool operator==(const PriceEntry&) const = default;
};

struct BuildingLevelData {
  std::vector<PriceEntry> price;  // in the file's order
  bool operator==(const BuildingLevelData&) const = default;
};

struct BuildingData {
  enum class Kind { Building, Tower };
  enum class Look { House, Tower };
  std::string id;
  Kind kind = Kind::Building;
  std::vector<int> fractions;
  GroundPoint position;
  float yaw = 0;
  bool isOpenOnStart = false;
  std::vector<BuildingLevelData> levels;
  std::vector<float> towerLevels;  // towers: one per level
  float areaScale = 0;             // towers
  engine::Vector3 triggerSize{5, 3, 5};
  Look look = Look::House;

  bool IsTower() const { return kind == Kind::Tower; }
  // The territory's radius at a level (towers).
  float AreaRadius(int level) const;
  bool operator==(const BuildingData&) const = default;
};

struct BotBackpackData {
  int widthCount = 2, heightCount = 5, depthCount = 1;
  int Slots() const { return widthCount * heightCount * depthCount; }
  bool operator==(const BotBackpackData&) const = default;
};

struct BotData {
  int fraction = 0;
  std::string tower;  // the id of its tower
  GroundPoint position;
  float speed = 3.5f;
  float acceleration = 8;
  float stoppingDistance = 0;
  float minDistanceToTarget = 3;
  BotBackpackData backpack;
  bool operator==(const BotData&) const = default;
};

struct PlacedItemData {
  CurrencyType type = CurrencyType::Wood;
  GroundPoint position;
  std::vector<int> fractions;
  bool operator==(const PlacedItemData&) const = default;
};

struct ScatterRule {
  std::optional<CurrencyType> type;  // none: each item's is drawn
  int count = 0;
  GroundPoint center;
  float radius = 0;
  uint32_t seed = 0;
  std::vector<int> fractions;
  bool operator==(const ScatterRule&) const = default;
};

struct ItemsData {
  std::vector<PlacedItemData> placed;
  std::vector<ScatterRule> scatter;
  bool operator==(const ItemsData&) const = default;
};

struct LevelData {
  std::string name;  // the file's stem, "meadow" for meadow.json
  IslandData island;
  std::vector<IslandData> moreIslands;
  std::vector<BridgeData> bridges;
  SpawnData spawn;
  std::vector<ObstacleData> obstacles;
  std::vector<BuildingData> buildings;
  std::vector<BotData> bots;
  ItemsData items;
  std::optional<TargetData> target;

  const BuildingData* FindBuilding(std::string_view id) const;
  bool operator==(const LevelData&) const = default;
};

// Inside the island's rounded rectangle and outside its lakes, at least `margin` from
// every edge.
bool IsOnGround(const IslandData& island, GroundPoint point, float margin = 0);
// On a bridge's deck, at least `margin` from its rails (its ends are open).
bool IsOnBridge(const BridgeData& bridge, GroundPoint point, float margin = 0);
// On any island or bridge of the level.
bool IsOnGround(const LevelData& level, GroundPoint point, float margin = 0);

// Ground a scattered item may take: on the ground half a unit from the edge, and half
// a unit clear of every building's trigger box and every obstacle's box.
bool IsFreeGround(const LevelData& level, GroundPoint point);

// The items a scatter rule puts down, drawn from its seed alone: every call gives the
// same items. Each is uniform over the rule's disc (its type uniform too for "any"),
// drawn again while it falls off free ground; an item that finds none in 32 draws is
// left out (the reader refuses such a level, so a loaded one gets them all).
std::vector<PlacedItemData> ExpandScatter(const LevelData& level, const ScatterRule& rule);
// Every rule's, in rule order.
std::vector<PlacedItemData> ExpandScatter(const LevelData& level);

}  // namespace haulhold
