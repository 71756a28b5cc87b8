#pragma once
// Turns the level files' data into the templates the game copies: a level template per
// LevelData, the resource item and pack templates, and the price tag's currency line.
// Every template dresses its objects with the art and follows the game's scene
// structure (game/buildings/building.h):
//
//   Level <name>            NavMeshSurface, Level
//     Island                at its centre: the ground (a walkable box) and its look; Shore: walls
//                           round the grass, open where bridges land; Lake: its look, walls just
//                           inside its edge and a block over its middle
//     Island 2 ...          the further islands, the same way (the first one's water is the sea)
//     Bridges/Bridge        along its +z: the deck (walkable), a rail each side, its look
//     Obstacles/<look>      solid boxes the navigation goes round
//     Spawn                 where the player starts, facing its +z
//     Resources             the items: placed, scattered, and dropped by packs later
//     <building id>         Building or Tower
//       Content/Parts       the level models, a solid block (Solid) and the one "Building" trigger (Trigger)
//       Placeholder/Parts   the lot, its solid block and its "Building" trigger
//       Ruins/Parts         the rubble, no trigger: ruins are never claimed again
//       PriceTag            the tag, in front of the building as the camera sees it
//       Area                towers: the territory disc, scaled by the area scale
//     Bot                   navigation agent, switched-off mover, pick-up trigger, backpack, look
//
// Layers: the ground is kGroundLayer, what blocks kObstacleLayer, the items' and
// buildings' triggers kTerritoryLayer (the claims' sweep looks only there), areas
// kAreaLayer, characters kCharacterLayer.
#include <cstdint>

#include "engine/core/prefab.h"
#include "scene/game_settings.h"
#include "scene/level_data.h"

namespace engine {
class GameObject;
}

namespace haulhold {

class ArtLibrary;
class Backpack;
class Pickable;

inline constexpr int kGroundLayer = 0;
inline constexpr int kObstacleLayer = 1;
inline constexpr int kTerritoryLayer = 8;
inline constexpr int kAreaLayer = 9;
inline constexpr int kCharacterLayer = 10;
inline constexpr uint32_t kTerritoryLayers = 1u << kTerritoryLayer;

// The templates of one game: the settings they were made from and the art they use
// belong to the scene they are copied into.
class LevelBuilder {
 public:
  LevelBuilder(ArtLibrary& art, const GameSettings& settings) : art_(art), settings_(settings) {}

  engine::PrefabRef LevelPrefab(const LevelData& level) const;
  engine::PrefabRef PackPrefab(const std::vector<PackItemData>& items, const char* name) const;
  engine::PrefabRef PriceLinePrefab() const;

  // A resource item under `parent` at its local `position`, of these fractions.
  Pickable& AddItem(engine::GameObject& parent, CurrencyType type, engine::Vector3 position,
                    const std::vector<int>& fractions) const;
  // A backpack of these counts (the spacings and re-pack time are the game's) on the
  // holder of a character's look.
  Backpack& AddBackpack(engine::GameObject& character, engine::GameObject& holder, int widthCount, int heightCount,
                        int depthCount) const;

 private:
  void AddIsland(engine::GameObject& root, const IslandData& island, const std::vector<BridgeData>& bridges,
                 const char* name, bool withWater) const;
  void AddBridge(engine::GameObject& parent, const BridgeData& bridge) const;
  void AddObstacle(engine::GameObject& parent, const ObstacleData& obstacle) const;
  class Building& AddBuilding(engine::GameObject& root, const BuildingData& building) const;
  void AddBot(engine::GameObject& root, const BotData& bot, class Level& level) const;

  ArtLibrary& art_;
  GameSettings settings_;
};

}  // namespace haulhold
