#pragma once
// The level number and the level's state flags, and every transition of the level
// cycle: prepare (spawn the current template, the player at its spawn point), start,
// finish, win, lose, and reset to the next level once the player leaves the last
// result window. It decides whether a level is a bonus level (double reward) and
// whether a chest follows it, and reports each level's start and end to analytics.
//
// Beyond the bare cycle:
// - a level ends once: after a win or a loss, further CompleteLevel or LooseLevel calls
//   (payments landing after a win, several buildings lost together) log one line and
//   do nothing until the next StartLevel;
// - ResetLevel applies the bonus rule to the new level number, so every Nth level is a
//   bonus level within a run as across restarts.
// Windows, the shop, the themes and the wallet are reached through their instances;
// a scene without one of them (a level played on its own) skips that call.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_singleton.h"

namespace haulhold {

class LevelController : public engine::SceneSingleton<LevelController> {
 public:
  LevelController() = default;
  LevelController(const LevelController& other)
      : SceneSingleton(other),
        enableChest(other.enableChest),
        showChestEachNthLevel(other.showChestEachNthLevel),
        enableBonusLevel(other.enableBonusLevel),
        bonusLevelEachNthLevel(other.bonusLevelEachNthLevel),
        delayAfterLevelComplete(other.delayAfterLevelComplete) {}

  bool enableChest = true;
  // At least 1.
  int showChestEachNthLevel = 5;
  bool enableBonusLevel = true;
  // At least 1.
  int bonusLevelEachNthLevel = 4;
  // Seconds between the win and the completed window.
  float delayAfterLevelComplete = 1;

  // The number shown to the player, from 1; saved as "CurrentLevel".
  int CurrentLevel = 1;
  bool IsOnLevel = false;
  bool IsLevelCompleted = false;
  // Decides what ResetLevel spawns: the same template again after a loss.
  bool IsLevelFailed = false;
  bool IsBonusLevel = false;
  // Once per won level, before the completed window opens.
  engine::Event<> OnLevelComplete;

  // The default save's handler: loads CurrentLevel.
  void OnLoad();
  void OnPreapareLevel();
  void PrepareLevel();
  void PrepareBonusLevel();
  void StartLevel();
  void PauseLevel() {}
  void ContinueLevel() {}
  // The player's character and the bots stop.
  void FinishLevel();
  void CompleteLevel();
  void LooseLevel();
  void ResetLevel();
  void SaveLevel();
  void RestartLevel();
  // Whether CurrentLevel is a multiple of (bonusLevelEachNthLevel − backwardOffset)
  // while the level is no bonus level yet.
  bool InvokeBonusLevel(int backwardOffset);
  // Whether a chest follows the level just won.
  bool InvokeChestSpawn() const;
  // The bonus rule for a level number.
  bool IsBonusLevelNumber(int level) const;

  void Awake() override;

 private:
  // Logs one line when the level has already ended.
  bool EndsNow(const char* operation);

  bool levelEnded_ = false;
};

}  // namespace haulhold
