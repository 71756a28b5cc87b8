#pragma once
// The level number and the level's state flags, and the transitions the level itself
// triggers: start, finish, win and loss.
// For now without the windows, the shop's rewards and the analytics reports: the game loop adds those.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_singleton.h"

namespace haulhold {

class LevelController : public engine::SceneSingleton<LevelController> {
 public:
  LevelController() = default;
  LevelController(const LevelController&) = default;

  // The number shown to the player, from 1.
  int CurrentLevel = 1;
  bool IsOnLevel = false;
  bool IsLevelCompleted = false;
  bool IsLevelFailed = false;
  bool IsBonusLevel = false;
  // Once per won level.
  engine::Event<> OnLevelComplete;

  // The player's controller and character start, and the bots.
  void StartLevel();
  // The player's character and the bots stop.
  void FinishLevel();
  void CompleteLevel();
  // Each call repeats the whole loss, as several lost buildings do.
  void LooseLevel();
};

}  // namespace haulhold
