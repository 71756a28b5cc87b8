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
//     "items": { "wood": { "triggerRadius": 0.3 }, "stone": {...}, "brick": {...} },
//                                        the item templates; triggerRadius above 0
//
//   The game loop round the levels, every section optional:
//     "flow": { "enableChest": true, "showChestEachNthLevel": 5, "enableBonusLevel": true,
//               "bonusLevelEachNthLevel": 4, "delayAfterLevelComplete": 1 },
//                                        each N at least 1; the delay in seconds, from 0
//     "rewards": { "level": [30, 50], "adMultiplier": [2, 10], "chest": [150, 200] },
//                                        gold ranges [min, max): 0 <= min < max
//     "windows": { "animTime": 0.3, "countTime": 1, "buttonScale": [0.8, 1.2], "shakePower": 10,
//                  "colors": { "dimmer": "#0a081f99", "panel": "#ffffff", "title": ..., "label": ...,
//                              "primary": ..., "secondary": ..., "warning": ..., "pressed": ...,
//                              "inactive": ... } },
//                                        animTime and countTime above 0; colours "#rrggbb" or
//                                        "#rrggbbaa"
//     "stars": [0.3, 0.6, 0.9],          the completed window's three stars: what each needs, 0-1;
//                                        at least three
//     "slot": { "loopTime": 0.25, "spinTime": 2.5 },  loopTime above 0, spinTime from 0
//     "praise": { "words": ["GREAT!", ...], "colors": ["#ffd23f", ...] },  neither empty
//     "sounds": { "levelComplete": ["level_complete"], "coins": ["coins"],
//                 "fireworks": ["fireworks"] },  the art's clips by name; none empty
//     "fireworks": { "count": 5, "delay": 0.3, "distanceFromCamera": 8, "worldRadius": 2 },
//                                        count at least 1 (0 would fire for ever)
//     "themes": ["day", "sunset", ...],  the art's colour themes in the order levels take them;
//                                        at least one
//     "vibration": { "delay": 0.05 }     seconds between two patterns, from 0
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

// A whole-number range [min, max).
struct WholeRange {
  int min = 0;
  int max = 0;
  bool operator==(const WholeRange&) const = default;
};

struct FlowSettings {
  bool enableChest = true;
  int showChestEachNthLevel = 5;
  bool enableBonusLevel = true;
  int bonusLevelEachNthLevel = 4;
  float delayAfterLevelComplete = 1;
  bool operator==(const FlowSettings&) const = default;
};

struct RewardSettings {
  WholeRange level{30, 50};
  WholeRange adMultiplier{2, 10};
  WholeRange chest{150, 200};
  bool operator==(const RewardSettings&) const = default;
};

struct WindowColors {
  engine::Color dimmer{0.04f, 0.03f, 0.12f, 0.6f};
  engine::Color panel{1, 1, 1, 1};
  engine::Color title{0.16f, 0.17f, 0.32f, 1};
  engine::Color label{1, 1, 1, 1};
  engine::Color primary{0.27f, 0.78f, 0.35f, 1};
  engine::Color secondary{0.25f, 0.55f, 0.98f, 1};
  engine::Color warning{0.96f, 0.42f, 0.25f, 1};
  engine::Color pressed{1, 0, 0, 1};
  engine::Color inactive{0.5f, 0.5f, 0.5f, 1};
  bool operator==(const WindowColors&) const = default;
};

struct WindowTimings {
  float animTime = 0.3f;   // every window's open and close
  float countTime = 1;     // a gold figure counting to its new value
  float pressedScale = 0.8f;
  float popScale = 1.2f;
  float shakePower = 10;   // degrees
  WindowColors colors;
  bool operator==(const WindowTimings&) const = default;
};

struct SlotSettings {
  float loopTime = 0.25f;
  float spinTime = 2.5f;
  bool operator==(const SlotSettings&) const = default;
};

// The shop: the completed window offers it every Nth level (0: never), and what its
// looks cost (the first, and how much more each one owned adds).
struct ShopData {
  int eachNthLevel = 3;
  uint64_t firstPrice = 150;
  uint64_t priceStep = 100;
  bool operator==(const ShopData&) const = default;
};

struct PraiseSettings {
  std::vector<std::string> words{"GREAT!", "AWESOME!", "SUPER!", "WELL DONE!", "BRILLIANT!"};
  std::vector<engine::Color> colors{{1, 0.82f, 0.25f, 1}, {0.35f, 0.85f, 1, 1}, {1, 0.45f, 0.6f, 1}};
  bool operator==(const PraiseSettings&) const = default;
};

// The art's clip names each effect draws from.
struct SoundSettings {
  std::vector<std::string> levelComplete{"level_complete"};
  std::vector<std::string> coins{"coins"};
  std::vector<std::string> fireworks{"fireworks"};
  bool operator==(const SoundSettings&) const = default;
};

struct FireworksData {
  int count = 5;
  float delay = 0.3f;
  float distanceFromCamera = 8;
  float worldRadius = 2;
  bool operator==(const FireworksData&) const = default;
};

struct GameSettings {
  CatalogueData catalogue;
  std::array<engine::Color, kDataFractionCount> fractionColors{};
  PlayerSettings player;
  BackpackSettings backpack;
  FlightSettings flight;
  ResourcePacksData resourcePacks;
  std::array<ItemSettings, kDataCurrencyCount> items{};  // by currency number

  FlowSettings flow;
  RewardSettings rewards;
  WindowTimings windows;
  std::vector<float> stars{0.3f, 0.6f, 0.9f};
  SlotSettings slot;
  ShopData shop;
  PraiseSettings praise;
  SoundSettings sounds;
  FireworksData fireworks;
  std::vector<std::string> themes;  // empty: every theme of the art, in its order
  float vibrationDelay = 0.05f;
  bool operator==(const GameSettings&) const = default;
};

// The settings and every template their catalogue names, in catalogue order.
struct GameData {
  GameSettings settings;
  std::vector<LevelData> starting;
  std::vector<LevelData> random;
};

}  // namespace haulhold
