// Paying: what leaves the backpack for a price and when, stopping, refusals, the
// end-of-payment event, and items in flight (paying again, replaced levels, ruins).
#include "game/characters/character.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/buildings/building.h"
#include "tests/support/level_fixture.h"

namespace {

using haulhold::Building;
using haulhold::Character;
using hh_test::Cost;
using hh_test::Currency;
using hh_test::FractionType;
using hh_test::Remaining;
using Amounts = std::vector<uint64_t>;

// A blue house, open at level 1 with the price `level1`; its next level asks for 3 wood.
hh_test::BuildingPlan House(Cost level1) {
  // The first price is the one before opening, which OpenOnStart() skips. After level 2 comes an
  // empty price: level 3 is the last, so two level-ups from the start reach it.
  return hh_test::Lot("house", {6, 0, 0}, {FractionType::Blue}, {{{Currency::Wood, 1}}, level1, {{Currency::Wood, 3}}, {}})
      .OpenOnStart();
}

// Holds the scene and two counters that tell the backpack's event from the payment's own callback.
// The lambdas keep `this`, so a payer must stay where it was built. `resources` refers into `game`
// and has to follow it.
struct Payer {
  hh_test::GameScene game;
  Character::Resources& resources = game.player->ResourcesModule();
  Building* house = nullptr;
  int told = 0;      // OnBackpackChanged
  int completed = 0;  // the payment's own callback

  void Open(Cost level1) {
    game.Spawn(hh_test::LevelPlan().Add(House(std::move(level1))));
    house = &game.BuildingNamed("house");
    game.h.Step();
    // Carry() does not raise this event, so `told` counts what the payments report and can be
    // compared with exact numbers.
    resources.OnBackpackChanged.Add([this] { ++told; });
  }
  // The order is the order of stacking, the last kind on top.
  void Carry(std::vector<Currency> kinds) {
    for (Currency k : kinds) game.Carry(k);
  }
  void Pay() {
    resources.StartPaying(house, [this] { ++completed; });
  }
  // Carried items of each kind.
  std::array<int, 3> Carried() const { return resources.BackpackItemsCount(); }
  // Runs until the payment has ended and its last flight has landed.
  void Finish() {
    // A failed ASSERT leaves this function but not the calling test. Payments end before their
    // last items land, and a flight lands five frames after it leaves, so six more steps are
    // enough.
    ASSERT_TRUE(game.h.StepUntil([this] { return !resources.IsPaying(); }, 200));
    game.h.Step(6);
  }
};

// Most tests use one payer.
struct PayTest : ::testing::Test, Payer {};

TEST(Paying, HandsOverWhatIsOwedAndNoMore) {
  struct Case {
    std::string name;
    Cost price;
    std::vector<Currency> carried;
    Amounts remaining;
    std::array<int, 3> kept;
  };
  // In the first case three wood against five leave 2 and one stone against two leaves 1. In the
  // second, two of six wood are taken and four stay. In the third the stone pays while the missing
  // wood stays owed, and the bricks are not touched.
  const Case cases[] = {
      {"short of both", {{Currency::Wood, 5}, {Currency::Stone, 2}},
       {Currency::Wood, Currency::Stone, Currency::Wood, Currency::Wood}, {2, 1}, {0, 0, 0}},
      {"more than owed", {{Currency::Wood, 2}}, std::vector<Currency>(6, Currency::Wood), {}, {4, 0, 0}},
      {"a kind not asked for", {{Currency::Wood, 1}, {Currency::Stone, 1}},
       {Currency::Brick, Currency::Stone, Currency::Brick}, {1, 0}, {0, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Payer t;
    t.Open(c.price);
    t.Carry(c.carried);
    t.Pay();
    t.Finish();
    // An empty list stands for a price paid in full. The house has then moved on to level 2, so
    // the old price can no longer be read.
    if (c.remaining.empty()) {
      EXPECT_EQ(t.house->CurrentLevelNumber(), 2) << "paid in full";
    } else {
      EXPECT_EQ(Remaining(*t.house), c.remaining);
    }
    EXPECT_EQ(t.Carried(), c.kept);
    EXPECT_EQ(t.told, 1) << "once at the end, not per item";
    EXPECT_EQ(t.completed, 1);
    EXPECT_EQ(t.resources.CurrentPayable(), nullptr);
  }
}

TEST_F(PayTest, ItemsLeaveEveryOtherFrameCurrencyByCurrencyAndPayOnArrival) {
  Open({{Currency::Wood, 5}, {Currency::Stone, 2}});
  Carry({Currency::Stone, Currency::Wood, Currency::Wood, Currency::Wood});
  std::vector<std::string> frames;
  // One line per frame: what is carried, what is owed and whether the payment still runs. Carried
  // items drop when one leaves and the debt when it lands, so the delay between the two can be
  // read from the list.
  auto note = [&] {
    auto c = Carried();
    auto r = Remaining(*house);
    frames.push_back("carry " + std::to_string(c[0]) + "w" + std::to_string(c[1]) + "s owe " + std::to_string(r[0]) +
                     "w" + std::to_string(r[1]) + "s" + (resources.IsPaying() ? " paying" : ""));
  };
  Pay();
  note();
  for (int i = 0; i < 12; ++i) {
    game.h.Step();
    note();
  }
  const std::vector<std::string> expected = {
      "carry 2w1s owe 5w2s paying",  // the first wood leaves at once
      "carry 2w1s owe 5w2s paying",
      "carry 1w1s owe 5w2s paying",
      "carry 1w1s owe 5w2s paying",
      "carry 0w1s owe 5w2s paying",
      "carry 0w1s owe 4w2s paying",  // the first lands: its flight calls back at its 6th step
      "carry 0w1s owe 4w2s paying",  // the wood is done an interval and a frame after its last
      "carry 0w0s owe 3w2s paying",  // the stone leaves
      "carry 0w0s owe 3w2s paying",
      "carry 0w0s owe 2w2s paying",
      "carry 0w0s owe 2w2s",         // the stone is done: the payment ends with a stone flying
      "carry 0w0s owe 2w2s",
      "carry 0w0s owe 2w1s",
  };
  // Compares the whole sequence at once, so a change in the interval, the flight time or the order
  // of currencies shows as the frame where it begins.
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(told, 1);
}

TEST(Paying, NothingHappensWithoutItemsOrABuildingOrIntoALastLevelOrARuin) {
  struct Case {
    std::string name;
    bool carry;
    bool building;
    bool lastLevel;
    bool ruin;
  };
  const Case cases[] = {{"empty backpack", false, true, false, false},
                        {"no building", true, false, false, false},
                        {"last level", true, true, true, false},
                        {"ruin", true, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Payer t;
    t.Open({{Currency::Wood, 5}});
    Building& target = *t.house;
    // Set beforehand, so the test can tell that a refused payment keeps the current target, even
    // when it was started with no building.
    t.resources.SetPayable(&target);
    if (c.carry) t.Carry({Currency::Wood});
    // From level 1 two steps lead to level 3, whose price is empty: there is nothing left to pay
    // for.
    if (c.lastLevel) {
      target.LevelUp();
      target.LevelUp();
    }
    if (c.ruin) target.Destroy();
    t.resources.StartPaying(c.building ? &target : nullptr, nullptr);
    EXPECT_FALSE(t.resources.IsPaying());
    EXPECT_EQ(t.resources.CurrentPayable(), &target) << "the target is kept";
    EXPECT_EQ(t.told, 0);
    EXPECT_EQ(t.Carried()[0], c.carry ? 1 : 0);
  }
}

TEST_F(PayTest, StoppingKeepsWhatIsLeftAndLetsTheFlyingItemsPay) {
  Open({{Currency::Wood, 5}});
  Carry(std::vector<Currency>(4, Currency::Wood));
  Pay();
  // The first wood leaves within Pay() and the second at the second frame. Neither has landed yet,
  // so the debt is still 5 when the payment is stopped.
  game.h.Step(2);  // two have left
  resources.StopPaying();
  EXPECT_FALSE(resources.IsPaying());
  EXPECT_EQ(told, 1);
  game.h.Step(8);
  EXPECT_EQ(Carried()[0], 2);
  // The two in flight still count when they land: 5 − 2 = 3. The payment's callback stays silent,
  // since a stopped payment is not a completed one.
  EXPECT_EQ(Remaining(*house), Amounts{3});
  EXPECT_EQ(completed, 0);
}

TEST_F(PayTest, APaymentThatEndsInItsStartIsOverAndTheNextOnePays) {
  Open({{Currency::Wood, 1}});
  Carry({Currency::Stone});
  // The house asks for wood and the backpack holds stone, so the payment is over before
  // StartPaying returns. It must not count as running afterwards, or the next call would find a
  // payment that never ends.
  Pay();
  EXPECT_FALSE(resources.IsPaying());
  EXPECT_EQ(completed, 1);
  Carry({Currency::Wood});
  Pay();
  EXPECT_TRUE(resources.IsPaying());
  Finish();
  EXPECT_EQ(house->CurrentLevelNumber(), 2);
}

TEST_F(PayTest, StoppingEndsThePaymentAlsoWhenTheBuildingWasForgotten) {
  Open({{Currency::Wood, 5}});
  Carry(std::vector<Currency>(4, Currency::Wood));
  Pay();
  // Forgotten first and stopped second: stopping has to work from the running payment and not from
  // the current target, which is gone by then.
  resources.RemovePayable(house);
  resources.StopPaying();
  EXPECT_FALSE(resources.IsPaying());
  game.h.Step(10);
  EXPECT_EQ(Carried()[0], 3) << "only the first left";
}

TEST_F(PayTest, PayingAgainWhileItemsFlyHandsOverOnlyWhatTheyDoNotCover) {
  Open({{Currency::Wood, 3}});
  Carry(std::vector<Currency>(6, Currency::Wood));
  Pay();
  // They leave at frames 0, 2 and 4 and the first lands at frame 5, so the price still reads 3
  // when Pay() is called again. A payment that looked at the price alone would hand over the other
  // three as well.
  game.h.Step(4);  // all three owed are on their way
  ASSERT_EQ(Carried()[0], 3);
  resources.StopPaying();
  Pay();
  game.h.Step(10);
  EXPECT_EQ(Carried()[0], 3) << "nothing more was owed";
  EXPECT_EQ(house->CurrentLevelNumber(), 2);
  // Any surplus item would land after the level-up and lower this new price of 3.
  EXPECT_EQ(Remaining(*house), Amounts{3}) << "the next level's price is untouched";
}

TEST_F(PayTest, ALevelUpDuringThePaymentGoesOnWithTheNextCurrencyOfTheNewPrice) {
  // Level 1 asks for a wood; level 2 for 3 wood and then a stone.
  game.Spawn(hh_test::LevelPlan().Add(
      hh_test::Lot("house", {6, 0, 0}, {FractionType::Blue},
                   {{}, {{Currency::Wood, 1}}, {{Currency::Wood, 3}, {Currency::Stone, 1}}, {}})
          .OpenOnStart()));
  house = &game.BuildingNamed("house");
  game.h.Step();
  // Flights of a frame: the wood lands, and levels the house up, before its unloading is done.
  resources.unloadDuration = 0.125f;
  Carry({Currency::Stone, Currency::Wood, Currency::Wood});
  Pay();
  Finish();
  EXPECT_EQ(house->CurrentLevelNumber(), 2);
  // The first wood completes level 1. The payment then moves to the second entry of the new price,
  // the stone, and does not go back to the first. One wood stays in the backpack and three are
  // owed, so the house remains at level 2.
  EXPECT_EQ(Remaining(*house), (Amounts{3, 0})) << "the stone was paid, the new price's wood was skipped";
  EXPECT_EQ(Carried()[0], 1);
}

TEST_F(PayTest, FlightsGoWithTheLevelTheyFlyIn) {
  Open({{Currency::Wood, 5}});
  Carry({Currency::Wood, Currency::Wood});
  Pay();
  ASSERT_EQ(Carried()[0], 1);
  haulhold::Level* old = game.generator->CurrentLevel();
  // Refs and not plain pointers, because they can still be asked after the objects are destroyed,
  // when Get() gives null.
  std::vector<engine::Ref<haulhold::BackpackItem>> flying;
  // The item still in the backpack counts as picked; the flying one is not picked and hangs
  // directly under the level.
  for (auto* item : old->gameObject().GetComponentsInChildren<haulhold::BackpackItem>())
    if (!item->IsPicked() && item->transform().Parent() == &old->transform()) flying.emplace_back(item);
  ASSERT_EQ(flying.size(), 1u) << "the item flies under the live level";

  // Replaces the level while the item is in the air, and the step lets the destruction take place.
  game.Spawn(hh_test::LevelPlan().Named("next"));
  game.h.Step();
  EXPECT_EQ(flying[0].Get(), nullptr) << "gone with its level";
}

TEST_F(PayTest, ARuinTakesNothingFromTheItemsFlyingToItAndStopsThePayment) {
  Open({{Currency::Wood, 5}});
  Carry(std::vector<Currency>(4, Currency::Wood));
  Pay();
  game.h.Step(2);  // two are on their way
  // Fetched before the house falls, so the debt can still be read from the ruin's price.
  auto price = house->Price();
  house->Destroy();
  game.h.Step(10);
  // Two items left the backpack but the debt stays at 5: their arrival is ignored. The payment
  // ends with the house, without StopPaying(), so the other two stay carried.
  EXPECT_EQ(price->Currencies()[0]->CurrentPrice(), 5u);
  EXPECT_FALSE(resources.IsPaying());
  EXPECT_EQ(Carried()[0], 2);
}

}  // namespace
