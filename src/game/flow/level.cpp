/*
 * Brings a level's buildings and bots to life and turns the loss of a building into the loss of
 * the level. Building destruction is announced through one global event, so the level listens only
 * while enabled and filters what it hears by the player's fractions. Empty entries in the lists
 * are skipped.
 */
#include "game/flow/level.h"

#include "engine/core/game_object.h"
#include "game/buildings/building.h"
#include "game/buildings/fractions_utility.h"
#include "game/characters/bot.h"
#include "game/characters/player_controller.h"
#include "game/flow/level_controller.h"

namespace haulhold {

engine::Transform* Level::SpawnPoint() const { return spawnPoint ? &spawnPoint->transform() : nullptr; }

engine::Transform* Level::ResourcesContainer() const {
  return resourcesContainer ? &resourcesContainer->transform() : nullptr;
}

void Level::Awake() { Initialize(); }

void Level::OnEnable() { Building::OnDestroyedGlobal->Add(this, &Level::Building_OnDestroyed); }

void Level::OnDisable() { Building::OnDestroyedGlobal->Remove(this, &Level::Building_OnDestroyed); }

void Level::Initialize() {
  if (isInitialized_) return;
  // Set before the loops, so a nested call made while the buildings start returns at once.
  isInitialized_ = true;
  for (const auto& building : buildings)
    if (building) building->InitializeSections();
  for (const auto& building : buildings)
    if (building) building->Initialize();
}

void Level::ActivateBots() {
  for (const auto& bot : bots)
    if (bot) bot->StartBehaviour();
}

void Level::StopBots() {
  for (const auto& bot : bots)
    if (bot && bot->behaviour) bot->StopBehaviur();
}

void Level::Building_OnDestroyed(Building* building) {
  PlayerController* controller = PlayerController::Inctance();
  Character* player = controller ? controller->Player() : nullptr;
  if (!building || !player || !FractionsUtility::IsInFraction(*building, *player)) return;
  // Further buildings lost in the same level also get here; LooseLevel ignores them once the level
  // has ended.
  if (LevelController* levels = LevelController::Instance()) levels->LooseLevel();
}

void Level::Clear() {
  for (const auto& building : buildings)
    if (building) building->ClearSaveData();
}

}  // namespace haulhold
