/*
 * Ties a building's level to the size of its territory and to the fraction that holds the ground
 * there. Whenever level data is applied or restored, the area is resized first and claimed second,
 * because the claim reads the area's radius. Destroying the tower gives the same disc up again.
 */
#include "game/buildings/tower.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/buildings/area.h"
#include "game/buildings/fractions_controller.h"
#include "game/buildings/fractions_utility.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "game/flow/level_controller.h"

namespace haulhold {

// Levels below 0 or past the end of towerLevels give null: with 3 entries, levels 0 to 2 are
// valid.
const Tower::TowerLevel* Tower::CurrentTowerLevel() const {
  const int n = CurrentLevelNumber();
  if (n < 0 || n >= static_cast<int>(towerLevels.size())) return nullptr;
  return &towerLevels[static_cast<size_t>(n)];
}

// Only the first fraction claims ground. Without a controller, an area or a fraction nothing is
// claimed.
void Tower::UpdateFraction() {
  FractionsController* fractionsController = FractionsController::Instance();
  if (!fractionsController || !area || Fractions().empty()) return;
  fractionsController->UpdateFractionArea(Fractions().front(), transform().Position(), area->Radius());
}

// A level without an entry leaves the area at its previous size, and the callers then claim with
// that size.
void Tower::SizeArea() {
  const TowerLevel* level = CurrentTowerLevel();
  if (!level) {
    engine::Log::Warning(engine::Format("Tower '{0}' has no area size for level {1}", id, CurrentLevelNumber()));
    return;
  }
  if (area) area->SetSize(level->AreaSize);
}

void Tower::Initialize() {
  Building::Initialize();
  FractionsController* fractionsController = FractionsController::Instance();
  if (area && fractionsController && !Fractions().empty())
    area->SetColor(fractionsController->GetColor(Fractions().front()));
}

// The base call goes first, so the check below sees the level just reached. The level is won only
// if the player shares the tower's fraction.
void Tower::LevelUp() {
  Building::LevelUp();
  // After the claim: what the last growth swallowed is already destroyed.
  PlayerController* controller = PlayerController::Inctance();
  Character* player = controller ? controller->Player() : nullptr;
  if (IsFullyUpgraded() && player && FractionsUtility::IsInFraction(*this, *player))
    if (LevelController* levels = LevelController::Instance()) levels->CompleteLevel();
}

void Tower::ApplyCurrentLevelData() {
  Building::ApplyCurrentLevelData();
  SizeArea();
  UpdateFraction();
}

void Tower::ApplySavedLevelData(const haulhold::Price& price) {
  Building::ApplySavedLevelData(price);
  // The restored level's territory, not the template's disc.
  SizeArea();
  UpdateFraction();
}

// The area object is hidden but still supplies the radius for releasing the ground.
void Tower::Destroy() {
  Building::Destroy();
  if (!area) return;
  area->Hide();
  if (FractionsController* fractionsController = FractionsController::Instance())
    if (!Fractions().empty())
      fractionsController->ClearAreaFromFraction(Fractions().front(), transform().Position(), area->Radius());
}

}  // namespace haulhold
