// The live level and the level flow: losing with a building of the player's team,
// starting, finishing, winning and losing with the player and the bots.
#include "game/flow/level.h"

#include <gtest/gtest.h>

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

}  // namespace
