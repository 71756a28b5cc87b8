#pragma once
// The scene's settings as data: what assets/game.json holds, read by level_loader.h.
// The conventions (names, positions, optional fields, unknown fields refused) are
// those of level_data.h.
//
//   {
//     "catalogue": {                     (required) file names in levels/ ("meadow.json"):
//       "starting": ["meadow.json"],     (required, at least one) played once, in order
//       "random": ["dunes.json"] },      default none; drawn without repeats afterwards
//     "fractionColors": ["#3d7fe6", ...],  (required) eight "#rrggbb", by fraction number
//     "player": { "fraction": "Blue", "speed": 6, "rotate": true, "rotationSmoothness": 0.2 },
//                                        speed above 0, rotationSmoothness 0-1
//     "backpack": { "widthCount": 2, "widthSpacing": 1, "heightCount": 30, "heightSpacing": 1,
//                   "depthCount": 2, "depthSpacing": 1, "updatePositionsTime": 0.1 },
//                                        the player's (the bots' counts are their own); counts
//                                        1-1000, spacings and time from 0
//     "flight": { "unloadDuration": 0.5, "unloadInterval": 0.05 },  every character's, from 0
//     "resourcePacks": {                 (required) what a destroyed building drops
//       "small": [ { "type": "wood", "at": [0, 1] } ],  (each required) items: a currency and
//       "medium": [...], "big": [...] },             an offset from the pack's centre
//     "items": { "wood": { "triggerRadius": 0.3 }, "stone": {...}, "brick": {...} }
//                                        the item templates; triggerRadius above 0
//   }
//
// A catalogue entry is a plain file name ending in ".json": no folder, so the
// catalogue cannot reach outside levels/.
#include <array>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "scene/level_data.h"

namespace haulhold {

struct CatalogueData {
  std::vector<std::string> starting;
  std::vector<std::string> random;
  bool operator==(const CatalogueData&) const = default;
};

struct PlayerSettings {
  int fraction = 0;
  float speed = 6;
  bool rotate = true;
  float rotationSmoothness = 0.2f;
  bool operator==(const PlayerSettings&) const = default;
};

struct BackpackSettings {
  int widthCount = 2;
  float widthSpacing = 1;
  int heightCount = 30;
  float heightSpacing = 1;
  int depthCount = 2;
  float depthSpacing = 1;
  float updatePositionsTime = 0.1f;
  bool operator==(const BackpackSettings&) const = default;
};

struct FlightSettings {
  float unloadDuration = 0.5f;
  float unloadInterval = 0.05f;
  bool operator==(const FlightSettings&) const = default;
};

// One item of a resource pack: its currency and its place, relative to the centre.
struct PackItemData {
  CurrencyType type = CurrencyType::Wood;
  GroundPoint at;
  bool operator==(const PackItemData&) const = default;
};

struct ResourcePacksData {
  std::vector<PackItemData> small, medium, big;
  bool operator==(const ResourcePacksData&) const = default;
};

struct ItemSettings {
  float triggerRadius = 0.3f;
  bool operator==(const ItemSettings&) const = default;
};

struct GameSettings {
  CatalogueData catalogue;
  std::array<engine::Color, kDataFractionCount> fractionColors{};
  PlayerSettings player;
  BackpackSettings backpack;
  FlightSettings flight;
  ResourcePacksData resourcePacks;
  std::array<ItemSettings, kDataCurrencyCount> items{};  // by currency number
  bool operator==(const GameSettings&) const = default;
};

// The settings and every template their catalogue names, in catalogue order.
struct GameData {
  GameSettings settings;
  std::vector<LevelData> starting;
  std::vector<LevelData> random;
};

}  // namespace haulhold
