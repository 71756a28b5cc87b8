#pragma once
// A building with a territory: each level sets the size of its area, and every time a
// level is applied the area claims what lies inside it for the tower's main fraction.
// A tower of the player's team reaching its last level wins the level.
#include <vector>

#include "engine/core/object.h"
#include "game/buildings/building.h"

namespace haulhold {

class Area;

class Tower : public Building {
 public:
  struct TowerLevel {
    float AreaSize = 0;  // the area's normalized size at that level
  };

  Tower() = default;
  Tower(const Tower& other) = default;

  engine::Ref<haulhold::Area> area;
  // One per building level, index = level number.
  std::vector<TowerLevel> towerLevels;

  // None when the current level has no entry.
  const TowerLevel* CurrentTowerLevel() const;
  haulhold::Area* Area() const { return area.Get(); }
  // Claims the area's disc for the tower's main fraction.
  void UpdateFraction();

  void Initialize() override;
  void LevelUp() override;
  void ApplyCurrentLevelData() override;
  void ApplySavedLevelData(const haulhold::Price& price) override;
  void Destroy() override;

 private:
  void SizeArea();
};

}  // namespace haulhold
