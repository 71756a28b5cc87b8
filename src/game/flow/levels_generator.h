#pragma once
// The catalogue of level templates: the starting templates are played once, in order,
// then the random ones, each drawn once before any is drawn again. It keeps the live
// level object and its place in the catalogue ("currentLevelsIndex" in the save).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_singleton.h"

namespace haulhold {

class Level;

class LevelsGenerator : public engine::SceneSingleton<LevelsGenerator> {
 public:
  LevelsGenerator() = default;
  LevelsGenerator(const LevelsGenerator& other)
      : SceneSingleton(other), startingLevelPrefabs(other.startingLevelPrefabs), randomLevelPrefabs(other.randomLevelPrefabs) {}

  // Templates whose root carries a Level.
  std::vector<engine::PrefabRef> startingLevelPrefabs;
  std::vector<engine::PrefabRef> randomLevelPrefabs;
  // The random templates not drawn yet; not saved.
  std::vector<int> levelsIndices;
  // The live level's place in the starting templates followed by the random ones.
  int currentLevelsIndex = 0;

  Level* CurrentLevel() const { return currentLevel_.Get(); }
  void Kovo_OnDefaultSavePulled();
  void FillLevelsIndices();
  void SpawnCurrentLevel();
  void SpawnNextLevel();
  void SpawnRandomLevel();
  int GetRandomLevelsIndex();
  // Replaces the live level by a fresh copy of `level`; the copy is the live level
  // before its buildings are initialised.
  void SpawnLevel(const engine::PrefabRef& level);
  void SaveCurrentLevelIndex();

  void Awake() override;

 private:
  int StartingCount() const { return static_cast<int>(startingLevelPrefabs.size()); }
  int RandomCount() const { return static_cast<int>(randomLevelPrefabs.size()); }

  engine::Ref<Level> currentLevel_;
};

}  // namespace haulhold
