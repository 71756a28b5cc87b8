// The live level and the level flow: losing with a building of the player's team,
// starting, finishing, winning and losing with the player and the bots.
#include "game/flow/level.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/characters/bot.h"
#include "game/characters/player_controller.h"
#include "game/flow/level_controller.h"
#include "tests/support/level_fixture.h"

namespace {

using haulhold::Character;
using hh_test::Currency;
using hh_test::FractionType;

// A level with two blue buildings, a red one and a red bot serving the red tower.
hh_test::LevelPlan Level() {
  hh_test::LevelPlan level;
  level.Add(hh_test::Lot("home", {6, 0, 0}, {FractionType::Blue}, {{}, {{Currency::Wood, 1}}, {}}).OpenOnStart())
      .Add(hh_test::Lot("shed", {6, 0, 6}, {FractionType::Green, FractionType::Blue}, {{{Currency::Wood, 1}}, {}}))
      .Add(hh_test::Lot("keep", {-6, 0, 0}, {FractionType::Red}, {{}, {{Currency::Wood, 9}}, {}})
               .OpenOnStart()
               .Tower({0, 0.2f, 1}))
      .Bot("keep", {-3, 0, 0}, {FractionType::Red});
  return level;
}

TEST(Level, LosesOnceForEveryBuildingOfThePlayersTeamThatFalls) {
  hh_test::GameScene game;
  game.Spawn(Level());
  game.levels->StartLevel();
  struct Case {
    const char* building;
    bool lost;
  };
  for (Case c : {Case{"home", true}, Case{"shed", true}, Case{"home", true}, Case{"keep", false}}) {
    SCOPED_TRACE(c.building);
    // Each fall in a level of its own: a level ends once.
    game.levels->StartLevel();
    game.BuildingNamed(c.building).Destroy();
    EXPECT_EQ(game.levels->IsLevelFailed, c.lost);
  }
}

TEST(LevelController, StartsFinishesWinsAndLosesWithThePlayerAndTheBots) {
  hh_test::GameScene game;
  haulhold::Level& level = game.Spawn(Level());
  haulhold::Bot& bot = *level.Bots()[0];
  haulhold::LevelController& flow = *game.levels;
  int won = 0;
  flow.OnLevelComplete.Add([&] { ++won; });
  game.playerController->Disable();

  flow.StartLevel();
  EXPECT_TRUE(flow.IsOnLevel);
  EXPECT_TRUE(game.playerController->IsEnabled());
  EXPECT_EQ(game.player->CurrentState(), Character::State::Run);
  EXPECT_TRUE(bot.behaviour);

  flow.CompleteLevel();
  EXPECT_FALSE(flow.IsOnLevel);
  EXPECT_TRUE(flow.IsLevelCompleted);
  EXPECT_FALSE(game.playerController->IsEnabled());
  EXPECT_EQ(game.player->CurrentState(), Character::State::Idle);
  EXPECT_FALSE(bot.behaviour);
  EXPECT_EQ(won, 1);

  flow.StartLevel();
  EXPECT_FALSE(flow.IsLevelCompleted);
  flow.LooseLevel();
  EXPECT_TRUE(flow.IsLevelFailed);
  EXPECT_FALSE(flow.IsOnLevel);
  EXPECT_TRUE(game.playerController->IsEnabled()) << "a loss leaves the controller on";
  EXPECT_EQ(game.player->CurrentState(), Character::State::Idle);
  EXPECT_EQ(won, 1);
}

TEST(LevelController, ChestAndBonusRulesByTheLevelNumber) {
  hh_test::GameScene game;
  haulhold::LevelController& flow = *game.levels;
  struct Case {
    int level, chestEvery, bonusEvery, offset;
    bool chest, bonus;
  };
  engine::LogCapture log;
  for (Case c : {Case{10, 5, 4, 0, true, false}, Case{8, 5, 4, 0, false, true}, Case{6, 5, 4, 1, false, true},
                 Case{7, 5, 4, 0, false, false},
                 // Rules that cannot hold: no chest, no bonus, one line each, no division by zero.
                 Case{5, 0, 4, 4, false, false}}) {
    SCOPED_TRACE(c.level);
    flow.CurrentLevel = c.level;
    flow.showChestEachNthLevel = c.chestEvery;
    flow.bonusLevelEachNthLevel = c.bonusEvery;
    EXPECT_EQ(flow.InvokeChestSpawn(), c.chest);
    EXPECT_EQ(flow.InvokeBonusLevel(c.offset), c.bonus);
  }
  EXPECT_EQ(log.Count("showChestEachNthLevel is 0"), 1);
  EXPECT_EQ(log.Count("InvokeBonusLevel"), 1);
  flow.IsBonusLevel = true;
  flow.CurrentLevel = 8;
  EXPECT_FALSE(flow.InvokeBonusLevel(0)) << "already a bonus level";
  flow.enableChest = false;
  flow.showChestEachNthLevel = 5;
  flow.CurrentLevel = 5;
  EXPECT_FALSE(flow.InvokeChestSpawn());
}

}  // namespace
