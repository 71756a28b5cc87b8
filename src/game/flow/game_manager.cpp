/*
 * Prepares the first level when the save library reports its default save, without opening the
 * level for play: that is left to StartLevel.
 */
#include "game/flow/game_manager.h"

#include "engine/services/quality_settings.h"
#include "game/flow/level_controller.h"
#include "save/kovo.h"

namespace haulhold {

using Halvory::Kovo::Kovo;

void GameManager::Awake() { Kovo::OnDefaultSavePulled().Add(this, &GameManager::Kovo_OnDefaultSavePulled); }

void GameManager::SetQuality() {
  auto& quality = scene().Module<engine::QualitySettings>();
  quality.SetVSyncCount(0);
  quality.SetTargetFrameRate(60);
}

void GameManager::Kovo_OnDefaultSavePulled() {
  SetQuality();
  LevelController* levels = LevelController::Instance();
  if (!levels) return;
  // With the flag still clear and a bonus every 4 levels, level 8 gives true and level 9 false.
  const bool bonus = levels->IsBonusLevelNumber(levels->CurrentLevel) && !levels->IsBonusLevel;
  levels->OnPreapareLevel();
  levels->IsBonusLevel = bonus;
}

}  // namespace haulhold
