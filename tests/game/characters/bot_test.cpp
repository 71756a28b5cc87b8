// Bots: wandering around their tower's territory, going home to pay once they carry
// enough, what stopping the level leaves running, and vanishing with their tower.
#include "game/characters/bot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/nav_mesh_agent.h"
#include "game/buildings/area.h"
#include "game/buildings/tower.h"
#include "tests/game/carrying/printers.h"
#include "tests/support/level_fixture.h"

namespace {

using engine::Vector3;
using haulhold::Bot;
using hh_test::Currency;
using hh_test::FractionType;

// A red tower at the origin asking for wood, its territory 2 wide at level 1 and 8 at
// level 2, and a red bot beside it.
struct BotScene {
  // Both items lie on the same spot, so their fraction is the one thing that tells them apart. The
  // spot is also beyond the 2.5 that the bot's wandering reaches at level 1, which keeps them out
  // of the counts of the other tests.
  explicit BotScene(float minDistance = 3) {
    hh_test::LevelPlan level;
    level
        .Add(hh_test::Lot("keep", {}, {FractionType::Red}, {{}, {{Currency::Wood, 10}}, {{Currency::Wood, 10}}, {}})
                 .OpenOnStart()
                 .Tower({0, 0.2f, 0.8f, 1}))
        .Bot("keep", {3, 0, 0}, {FractionType::Red}, 8)
        .Item(Currency::Wood, {-8, 0, 8}, {FractionType::Red})
        .Item(Currency::Wood, {-8, 0, 8}, {FractionType::Blue});
    game.Spawn(level);
    // The bot exists once the level is spawned, so its distance can't be set earlier; it is set
    // before the first frame runs.
    bot().minDistanceToTarget = minDistance;
    game.h.Step();
  }
  Bot& bot() const { return *game.generator->CurrentLevel()->Bots()[0]; }
  haulhold::Tower& keep() const { return game.TowerNamed("keep"); }
  engine::NavMeshAgent& agent() const { return *bot().agent; }
  void Give(int count, Currency type) {
    for (int i = 0; i < count; ++i) game.Carry(type, &bot());
  }
  int Carried() const { return bot().ResourcesModule().Backpack()->CurrentItemsCount(); }
  // The tower stands at the origin, so home is a destination whose x and z are both about zero.
  // Height is left out of the comparison. This looks at where the agent is sent, not at where the
  // bot is.
  bool HeadingHome() const {
    Vector3 d = agent().Destination();
    return std::hypot(d.x, d.z) < 0.01f;
  }
  // Frames until the bot is sent home, at most `frames`; -1 if it never is.
  int FramesUntilSentHome(int frames) {
    // The check comes before the step, so a bot already on its way home gives 0 and no frame is
    // spent.
    for (int i = 0; i < frames; ++i) {
      if (HeadingHome()) return i;
      game.h.Step();
    }
    return -1;
  }

  hh_test::GameScene game;
};

TEST(Bot, GoesHomeWithSevenItemsAndWandersOnWithFour) {
  // Four and seven lie on either side of the load that sends a bot home. Stone is used, which the
  // tower does not ask for, so the number carried can't drop by a payment meanwhile.
  for (int carried : {4, 7}) {
    SCOPED_TRACE(carried);
    BotScene s;
    s.Give(carried, Currency::Stone);
    s.bot().StartBehaviour();
    EXPECT_EQ(s.bot().CurrentState(), haulhold::Character::State::Run);
    EXPECT_FALSE(s.HeadingHome());
    const int sentHome = s.FramesUntilSentHome(40);
    EXPECT_EQ(sentHome != -1, carried == 7);
  }
}

TEST(Bot, AtHomeItPaysForAWhileAndWandersAgainKeepingWhatTheTowerDoesNotAsk) {
  BotScene s;
  s.Give(4, Currency::Stone);
  s.Give(3, Currency::Wood);  // on top: handed over within the shortest stay
  s.bot().StartBehaviour();
  ASSERT_NE(s.FramesUntilSentHome(40), -1);
  // Being sent home and paying are separate moments: the bot still has to walk there, so the clock
  // is read when the payment is first seen.
  ASSERT_TRUE(s.game.h.StepUntil([&] { return s.bot().ResourcesModule().IsPaying(); }, 80));
  const double startedAt = s.game.h.scene().time().time;
  // A destination away from the origin is the sign that the stay is over. The stay is between 0.8
  // and 1.5 seconds; the extra 0.25 below allows two frames of an eighth of a second.
  ASSERT_TRUE(s.game.h.StepUntil([&] { return !s.HeadingHome(); }, 80));
  const double waited = s.game.h.scene().time().time - startedAt;
  EXPECT_GE(waited, 0.8);
  EXPECT_LE(waited, 1.5 + 0.25);
  // Gives wood still in flight time to land, as the price drops on arrival: 10 − 3 = 7.
  s.game.h.Step(8);
  EXPECT_EQ(s.keep().Price()->Currencies()[0]->CurrentPrice(), 7u) << "the three wood paid";
  EXPECT_EQ(s.Carried(), 4) << "the stone goes along on the next trip";
}

TEST(Bot, AStoppedBotFinishesItsPaymentAndWalksOnToWhereItWasSent) {
  {
    BotScene s;
    s.Give(8, Currency::Wood);
    // Started through the level controller and not on the bot itself, so that FinishLevel() is
    // what stops it.
    s.game.levels->StartLevel();
    ASSERT_TRUE(s.game.h.StepUntil([&] { return s.bot().ResourcesModule().IsPaying(); }, 120));
    s.game.levels->FinishLevel();
    // The wandering is over at once, yet the payment begun before runs on by itself. Eight items
    // leaving every other frame take about two seconds, longer than the longest stay of 1.5, and
    // 10 − 8 leaves 2 owed.
    EXPECT_FALSE(s.bot().behaviour);
    s.game.h.Step(40);
    EXPECT_EQ(s.Carried(), 0) << "the payment ran to its end, past the bot's own waiting time";
    EXPECT_EQ(s.keep().Price()->Currencies()[0]->CurrentPrice(), 2u);
  }
  BotScene s;
  s.game.levels->StartLevel();
  s.game.h.Step();
  s.game.levels->FinishLevel();
  // Sent after the stop, so an arrival shows that stopping leaves the agent able to walk. The
  // speed is read after the stop too, and must not change while the bot moves.
  s.agent().SetDestination({6, 0, 6});
  const float speed = s.bot().ViewModule().animator->GetFloat("Speed");
  EXPECT_TRUE(s.game.h.StepUntil(
      [&] { return Vector3::Distance(s.bot().transform().Position(), {6, 0, 6}) < 0.5f; }, 30));
  EXPECT_EQ(s.bot().ViewModule().animator->GetFloat("Speed"), speed) << "its animation speed is left as it was";
}

TEST(Bot, VanishesInSmokeTheMomentItsTowerFallsEvenWhilePaying) {
  BotScene s;
  s.Give(8, Currency::Wood);
  s.bot().StartBehaviour();
  ASSERT_TRUE(s.game.h.StepUntil([&] { return s.bot().ResourcesModule().IsPaying(); }, 120));
  // Taken before the tower falls, to compare with the smoke, which has to appear one unit above
  // this point.
  const Vector3 at = s.bot().transform().Position();
  s.keep().Destroy();
  // These checks run without a frame in between: the bot has to be gone when Destroy() returns.
  // Whether the smoke plays is asked after a step.
  EXPECT_FALSE(s.bot().gameObject().ActiveSelf());
  EXPECT_FALSE(s.bot().ResourcesModule().Backpack()->holder->ActiveInHierarchy()) << "its items go with it";
  EXPECT_FALSE(s.bot().behaviour);
  EXPECT_EQ(s.game.smoke->transform().Position(), at + Vector3::up());
  s.game.h.Step();
  EXPECT_TRUE(s.game.smoke->IsPlaying());
}

TEST(Bot, WandersFurtherAsItsTowerGrows) {
  BotScene s(100);  // every wander point counts as reached once its path is found
  s.bot().StartBehaviour();
  // The largest x or z of any destination in 60 frames. The points come from a square, so each
  // axis is measured by itself; the distance to a corner would be longer than the limit.
  auto widest = [&] {
    float far = 0;
    for (int i = 0; i < 60; ++i) {
      s.game.h.Step();
      const Vector3 d = s.agent().Destination();
      far = std::max({far, std::abs(d.x), std::abs(d.z)});
    }
    return far;
  };
  EXPECT_LE(widest(), 2.5f + 0.01f) << "the square reaches 1.25 times the radius of 2";
  // Pays the whole price at once, without items, which takes the tower to level 2. The radius is
  // then 8 and the square reaches 1.25 · 8 = 10.
  s.keep().Price()->PayOut();
  EXPECT_EQ(s.keep().CurrentLevelNumber(), 2);
  const float far = widest();
  EXPECT_GT(far, 2.5f);
  EXPECT_LE(far, 10 + 0.01f);
}

TEST(Bot, PicksUpTheItemsOfItsFractionItRunsOver) {
  BotScene s;
  // Put right onto the items with its behaviour never started, so picking up does not depend on
  // the bot wandering.
  s.bot().agent->Warp({-8, 0, 8});
  s.game.h.Step(2);
  const auto& items = s.game.generator->CurrentLevel()->Pickables();
  EXPECT_TRUE(items[0]->IsPicked());
  EXPECT_FALSE(items[1]->IsPicked()) << "a blue item";
  EXPECT_EQ(s.Carried(), 1);
}

}  // namespace
