/*
 * Keeps the place in the level catalogue and swaps the live level for the template at that place.
 * One index covers both lists: the starting templates come first and the random ones follow. Once
 * the starting levels are used up, random ones are drawn from a pool of unused indices, or the
 * starting list begins again when there are none. SpawnCurrentLevel and SpawnNextLevel do nothing
 * without a starting template.
 */
#include "game/flow/levels_generator.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "game/flow/level.h"
#include "save/kovo.h"

namespace haulhold {

using Halvory::Kovo::Kovo;

void LevelsGenerator::Awake() {
  FillLevelsIndices();
  Kovo::OnDefaultSavePulled().Add(this, &LevelsGenerator::Kovo_OnDefaultSavePulled);
}

void LevelsGenerator::Kovo_OnDefaultSavePulled() {
  const int saved = Kovo::Load<int>("currentLevelsIndex", 0);
  // A catalogue that has shrunk since the save would otherwise leave the index past its end.
  currentLevelsIndex = engine::Mathf::Clamp(saved, 0, StartingCount() + RandomCount() - 1);
}

void LevelsGenerator::FillLevelsIndices() {
  for (int i = 0; i < RandomCount(); ++i) levelsIndices.push_back(i);
}

void LevelsGenerator::SpawnCurrentLevel() {
  const int s = StartingCount();
  if (s == 0) return;
  // With 3 starting and 4 random templates, index 5 is entry 2 of the random list.
  if (RandomCount() > 0 && currentLevelsIndex > s - 1) {
    SpawnLevel(randomLevelPrefabs[static_cast<size_t>(currentLevelsIndex - s)]);
  } else {
    SpawnLevel(startingLevelPrefabs[static_cast<size_t>(currentLevelsIndex)]);
  }
}

void LevelsGenerator::SpawnNextLevel() {
  const int s = StartingCount();
  if (s == 0) return;
  const int next = currentLevelsIndex + 1;
  if (next <= s - 1) {
    currentLevelsIndex = next;
    SpawnLevel(startingLevelPrefabs[static_cast<size_t>(next)]);
  } else if (RandomCount() > 0) {
    SpawnRandomLevel();
  } else {
    currentLevelsIndex = 0;
    SpawnLevel(startingLevelPrefabs[0]);
  }
}

void LevelsGenerator::SpawnRandomLevel() {
  if (RandomCount() == 0) return;
  const int i = GetRandomLevelsIndex();
  SpawnLevel(randomLevelPrefabs[static_cast<size_t>(i)]);
  currentLevelsIndex = i + StartingCount();
}

// Draws without replacement, so no random template repeats until the pool is empty and refilled.
// The pool is not saved; Awake begins with a full one.
int LevelsGenerator::GetRandomLevelsIndex() {
  if (levelsIndices.empty()) FillLevelsIndices();
  const int position = random().Range(0, static_cast<int>(levelsIndices.size()));
  const int value = levelsIndices[static_cast<size_t>(position)];
  levelsIndices.erase(std::find(levelsIndices.begin(), levelsIndices.end(), value));
  return value;
}

void LevelsGenerator::SpawnLevel(const engine::PrefabRef& level) {
  if (Level* live = CurrentLevel()) scene().Destroy(live->gameObject());
  // Cleared before the template is checked, so a failed spawn leaves no reference to the destroyed
  // level.
  currentLevel_ = nullptr;
  if (!level) {
    engine::Log::Warning("LevelsGenerator - a level of the catalogue has no template");
    return;
  }
  // Built first, brought to life after: its start-up claims drop their packs into it.
  engine::Scene::BuildScope scope(scene());
  engine::GameObject& root = scene().Instantiate(*level, level->position, level->rotation, nullptr);
  currentLevel_ = root.GetComponent<Level>();
  if (!currentLevel_)
    engine::Log::Warning(engine::Format("LevelsGenerator - the template '{0}' has no Level at its root", level->name));
}

void LevelsGenerator::SaveCurrentLevelIndex() { Kovo::Save("currentLevelsIndex", currentLevelsIndex); }

}  // namespace haulhold
