#pragma once
// The root of a level template: its buildings (towers too), bots, resource items, the
// player's spawn point and the container for items that packs scatter. It initialises
// its buildings once, starts and stops its bots, and loses the level when a building
// of the player's team is destroyed.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace haulhold {

class Bot;
class Building;
class Pickable;

class Level : public engine::Component {
 public:
  Level() = default;
  Level(const Level& other)
      : engine::Component(other),
        spawnPoint(other.spawnPoint),
        resourcesContainer(other.resourcesContainer),
        buildings(other.buildings),
        bots(other.bots),
        pickables(other.pickables) {}

  engine::Ref<engine::GameObject> spawnPoint;
  engine::Ref<engine::GameObject> resourcesContainer;
  std::vector<engine::Ref<Building>> buildings;  // in initialisation order
  std::vector<engine::Ref<Bot>> bots;
  std::vector<engine::Ref<Pickable>> pickables;

  engine::Transform* SpawnPoint() const;
  engine::Transform* ResourcesContainer() const;
  const std::vector<engine::Ref<Building>>& Buildings() const { return buildings; }
  const std::vector<engine::Ref<Bot>>& Bots() const { return bots; }
  const std::vector<engine::Ref<Pickable>>& Pickables() const { return pickables; }
  bool IsInitialized() const { return isInitialized_; }

  // Every building once, in order; every section knows its building before the first
  // one starts (a tower's first claim may reach buildings listed after it).
  void Initialize();
  void ActivateBots();
  // Their behaviour only: a payment in progress runs to its end.
  void StopBots();
  void Building_OnDestroyed(Building* building);
  // Deletes the saved record of every building.
  void Clear();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool isInitialized_ = false;
};

}  // namespace haulhold
