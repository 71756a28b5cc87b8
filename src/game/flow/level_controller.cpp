#include "game/flow/level_controller.h"

#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "game/flow/level.h"
#include "game/flow/levels_generator.h"

namespace haulhold {

namespace {
Character* PlayerCharacter() {
  PlayerController* controller = PlayerController::Inctance();
  return controller ? controller->Player() : nullptr;
}
Level* LiveLevel() {
  LevelsGenerator* generator = LevelsGenerator::Instance();
  return generator ? generator->CurrentLevel() : nullptr;
}
}  // namespace

void LevelController::StartLevel() {
  IsLevelFailed = false;
  IsOnLevel = true;
  IsLevelCompleted = false;
  if (PlayerController* controller = PlayerController::Inctance()) controller->Enable();
  if (Character* player = PlayerCharacter()) player->StartRun();
  if (Level* level = LiveLevel()) level->ActivateBots();
}

void LevelController::FinishLevel() {
  IsOnLevel = false;
  if (Character* player = PlayerCharacter()) player->Stop();
  if (Level* level = LiveLevel()) level->StopBots();
}

void LevelController::CompleteLevel() {
  FinishLevel();
  IsLevelCompleted = true;
  if (PlayerController* controller = PlayerController::Inctance()) controller->Disable();
  OnLevelComplete.Raise();
}

void LevelController::LooseLevel() {
  FinishLevel();
  IsLevelFailed = true;
}

}  // namespace haulhold
