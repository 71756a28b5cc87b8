/*
 * Runs the level cycle as a set of state flags and calls to the generator, the player, the bots
 * and the windows. Preparing spawns a level and parks the player with control off; StartLevel
 * gives control back and sets the bots going; CompleteLevel or LooseLevel stops them all, and
 * ResetLevel moves on to the next number. levelEnded_ lets through only the first ending after a
 * start. A level must be spawned before the player is reset, because the reset uses the live
 * level's spawn point.
 */
#include "game/flow/level_controller.h"

#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/services/analytics.h"
#include "engine/tween/tweens.h"
#include "game/buildings/currency_controller.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "game/flow/level.h"
#include "game/flow/levels_generator.h"
#include "presentation/colors_controller.h"
#include "save/kovo.h"
#include "ui/hud.h"
#include "ui/main_menu.h"
#include "ui/result_windows.h"
#include "ui/shop_controller.h"

namespace haulhold {

using Halvory::Kovo::Kovo;

namespace {
Character* PlayerCharacter() {
  PlayerController* controller = PlayerController::Inctance();
  return controller ? controller->Player() : nullptr;
}

Level* LiveLevel() {
  LevelsGenerator* generator = LevelsGenerator::Instance();
  return generator ? generator->CurrentLevel() : nullptr;
}

void SetPlayerControl(bool enabled) {
  if (PlayerController* controller = PlayerController::Inctance()) controller->SetIsEnabled(enabled);
}

// The character stops and goes back to the live level's spawn point, its backpack empty.
void ResetPlayer() {
  // Control stays off until StartLevel turns it on again.
  SetPlayerControl(false);
  if (Character* player = PlayerCharacter()) {
    player->Stop();
    player->Reset();
  }
}

// The test for zero comes first because a remainder by zero is undefined. A number of zero counts
// as a multiple of every other n.
bool IsMultiple(int number, int n) { return n != 0 && number % n == 0; }
}  // namespace

void LevelController::Awake() { Kovo::OnDefaultSavePulled().Add(this, &LevelController::OnLoad); }

void LevelController::OnLoad() {
  CurrentLevel = Kovo::Load<int>("CurrentLevel", 1);
  if (HUD* hud = HUD::Instance()) hud->UpdateLevel();
}

bool LevelController::IsBonusLevelNumber(int level) const {
  if (bonusLevelEachNthLevel < 1) {
    engine::Log::Warning(engine::Format("LevelController - bonusLevelEachNthLevel is {0}; it must be at least 1",
                                        bonusLevelEachNthLevel));
    return false;
  }
  return enableBonusLevel && IsMultiple(level, bonusLevelEachNthLevel);
}

// Leaves IsBonusLevel and levelEnded_ alone: the callers set the first, and StartLevel clears the
// second.
void LevelController::OnPreapareLevel() {
  IsOnLevel = false;
  IsLevelCompleted = false;
  IsLevelFailed = false;
  if (LevelsGenerator* generator = LevelsGenerator::Instance()) generator->SpawnCurrentLevel();
  ResetPlayer();
  if (MainMenu* menu = MainMenu::Instance()) menu->UpdateInfo();
}

void LevelController::PrepareLevel() {
  OnPreapareLevel();
  IsBonusLevel = false;
}

void LevelController::PrepareBonusLevel() {
  OnPreapareLevel();
  IsBonusLevel = true;
}

void LevelController::StartLevel() {
  IsLevelFailed = false;
  IsOnLevel = true;
  IsLevelCompleted = false;
  // Reopens the latch that EndsNow closes; without this the new level could be neither won nor
  // lost.
  levelEnded_ = false;
  if (HUD* hud = HUD::Instance(); hud && !hud->IsOpen()) hud->OpenAnimated();
  SetPlayerControl(true);
  // Character::Move acts only in the Run state, so control alone would not let the player walk.
  if (Character* player = PlayerCharacter()) player->StartRun();
  if (Level* level = LiveLevel()) level->ActivateBots();
  scene().Module<engine::Analytics>().LevelStarted(std::to_string(CurrentLevel));
}

void LevelController::FinishLevel() {
  IsOnLevel = false;
  if (Character* player = PlayerCharacter()) player->Stop();
  if (Level* level = LiveLevel()) level->StopBots();
}

// True for the first ending of a level, which it records in levelEnded_; false for later ones
// until StartLevel clears it.
bool LevelController::EndsNow(const char* operation) {
  if (levelEnded_) {
    engine::Log::Info(engine::Format("LevelController - level {0} has already ended; {1} ignored", CurrentLevel, operation));
    return false;
  }
  levelEnded_ = true;
  return true;
}

void LevelController::CompleteLevel() {
  if (!EndsNow("CompleteLevel")) return;
  FinishLevel();
  IsLevelCompleted = true;
  if (ShopController* shop = ShopController::Instance()) {
    if (IsBonusLevel) {
      shop->GenerateLevelRward(2);
      shop->GenerateAdRewardMultiplier(0.5f);
    } else {
      shop->GenerateLevelRward(1);
      shop->GenerateAdRewardMultiplier();
    }
  }
  SetPlayerControl(false);
  if (CompletedWindow* window = CompletedWindow::Instance()) {
    window->UpdateInfo();
    window->CalculateType();
  }
  auto& tweens = scene().Module<engine::Tweens>();
  // The window is looked up when the delay is over, and the callback captures nothing, so it does
  // not depend on this controller still existing.
  tweens.CreateSequence().AppendInterval(delayAfterLevelComplete).AppendCallback([] {
    if (CompletedWindow* window = CompletedWindow::Instance()) window->OpenAnimated();
  });
  OnLevelComplete.Raise();
  scene().Module<engine::Analytics>().LevelFinished(true, 0, std::to_string(CurrentLevel));
}

void LevelController::LooseLevel() {
  if (!EndsNow("LooseLevel")) return;
  FinishLevel();
  IsLevelFailed = true;
  if (GameOverWindow* window = GameOverWindow::Instance()) window->OpenAnimated();
  scene().Module<engine::Analytics>().LevelFinished(false, 0, std::to_string(CurrentLevel));
}

void LevelController::ResetLevel() {
  CurrentLevel += 1;
  SaveLevel();
  // Judged by the number just raised: with a bonus every 4 levels, going from 3 to 4 sets the flag
  // and going from 4 to 5 clears it.
  IsBonusLevel = IsBonusLevelNumber(CurrentLevel);
  LevelsGenerator* generator = LevelsGenerator::Instance();
  if (IsLevelFailed) {
    if (generator) generator->SpawnCurrentLevel();
  } else {
    if (generator) generator->SpawnNextLevel();
    if (ColorsController* colors = ColorsController::Instance()) {
      colors->ApplyNextTheme();
      colors->SaveColorIndex();
    }
  }
  if (MainMenu* menu = MainMenu::Instance()) {
    menu->OpenAnimated();
    menu->UpdateInfo();
  }
  if (HUD* hud = HUD::Instance()) hud->UpdateLevel();
  ResetPlayer();
  // Comes after the spawn, which may have moved the index.
  if (generator) generator->SaveCurrentLevelIndex();
  if (CurrencyController* wallet = CurrencyController::Instance()) {
    wallet->SaveGold();
    wallet->SaveGems();
  }
}

void LevelController::SaveLevel() { Kovo::Save("CurrentLevel", CurrentLevel); }

// The number and the place in the catalogue stay as they are, so the same template is spawned
// again, as a normal level.
void LevelController::RestartLevel() {
  OnPreapareLevel();
  IsBonusLevel = false;
  if (MainMenu* menu = MainMenu::Instance()) menu->OpenAnimated();
}

bool LevelController::InvokeBonusLevel(int backwardOffset) {
  if (!enableBonusLevel) return false;
  // With a bonus every 4 levels and an offset of 1, n is 3, so levels 3, 6 and 9 pass the test
  // while IsBonusLevel is false.
  const int n = bonusLevelEachNthLevel - backwardOffset;
  if (n == 0) {
    engine::Log::Warning("LevelController - InvokeBonusLevel: the offset equals bonusLevelEachNthLevel");
    return false;
  }
  return IsMultiple(CurrentLevel, n) && !IsBonusLevel;
}

bool LevelController::InvokeChestSpawn() const {
  if (!enableChest) return false;
  if (showChestEachNthLevel < 1) {
    engine::Log::Warning(engine::Format("LevelController - showChestEachNthLevel is {0}; it must be at least 1",
                                        showChestEachNthLevel));
    return false;
  }
  // With the default of 5, levels 5, 10 and 15 bring a chest.
  return IsMultiple(CurrentLevel, showChestEachNthLevel);
}

}  // namespace haulhold
