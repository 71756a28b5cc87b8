// Towers and their territory: the area's disc, claims at start and at every level-up
// (items gain the fraction, enemy buildings fall and drop packs), releasing the disc
// when a tower falls, winning with the player's tower, and the order of a level's
// first claims.
#include "game/buildings/tower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/buildings/area.h"
#include "game/buildings/building_section.h"
#include "game/carrying/multi_highlight.h"
#include "save/building_record.h"
#include "save/save_utility.h"
#include "tests/game/carrying/printers.h"
#include "tests/support/level_fixture.h"

namespace {

using engine::Vector3;
using haulhold::Building;
using haulhold::Pickable;
using haulhold::Tower;
using hh_test::Currency;
using hh_test::FractionType;
using hh_test::LevelPlan;
using Fractions = std::vector<FractionType>;

// Spawns small levels around a tower at the origin and checks what its disc takes and gives back.
// The tower claims when the level starts and again when it rises: items in the disc gain its
// fraction, and buildings that share no fraction with it fall and scatter packs. PayUp drives the
// growth, and Scattered tells dropped items from those the level placed. Distances decide the
// outcome: 3 lies in the first disc of radius 5, while 7 and 8 are reached at radius 10. Claims
// run inside Spawn and PayUp, so their results are read without stepping a frame.
constexpr FractionType kBlue = FractionType::Blue;
constexpr FractionType kRed = FractionType::Red;
constexpr FractionType kGreen = FractionType::Green;

// A tower at the origin, open at level 1 with a territory of radius 5 (area size 0.5
// of scale 20); paying its wood makes it 10, and the last level 15.
hh_test::BuildingPlan Keep(FractionType fraction, std::vector<float> sizes = {0, 0.5f, 1, 1.5f}) {
  // The sizes are looked up by level, with entry 0 for the closed lot. Size times the scale of 20
  // is the diameter, so 0.5 gives radius 5. Two payments lead from the start at level 1 to the
  // last, level 3, whose price is empty.
  hh_test::BuildingPlan keep = hh_test::Lot("keep", {}, {fraction}, {{{Currency::Wood, 1}}, {{Currency::Wood, 1}},
                                                                    {{Currency::Wood, 1}}, {}});
  keep.OpenOnStart().Tower(std::move(sizes));
  return keep;
}

// An enemy house of five levels at (8, 0, 0): outside the first disc, inside the second.
hh_test::BuildingPlan EnemyHouse(Fractions fractions = {kRed}) {
  return hh_test::Lot("house", {8, 0, 0}, std::move(fractions),
                      {{{Currency::Stone, 1}}, {{Currency::Stone, 1}}, {{Currency::Stone, 1}}, {{Currency::Stone, 1}}, {}});
}

// Pays exactly what is left of the present price and so raises the building by one level. The
// price is taken once: clearing its last entry makes the building change to the next price, and
// the loop has to stay on the entries of the old one.
void PayUp(Building& b) {
  auto price = b.Price();
  for (const auto& c : price->Currencies()) c->Reduce(c->CurrentPrice());
}

// Items scattered by packs: those on the ground that the template did not place.
std::vector<Pickable*> Scattered(const hh_test::GameScene& game) {
  std::vector<Pickable*> out;
  const auto& placed = game.generator->CurrentLevel()->Pickables();
  for (Pickable* p : game.GroundItems())
    if (std::none_of(placed.begin(), placed.end(), [p](const auto& r) { return r.Get() == p; })) out.push_back(p);
  return out;
}

TEST(Area, SizeSetsTheColliderAndTheCutoffsAndColourTheTwoBands) {
  hh_test::GameScene game;
  game.Spawn(LevelPlan().Add(Keep(kRed)));
  Tower& keep = game.TowerNamed("keep");
  haulhold::Area& area = *keep.Area();
  const engine::Material& m = area.renderer->GetMaterial();
  EXPECT_EQ(m.GetColor("_ForegroundColor"), engine::Color(1, 0, 0, 0.5f)) << "the tower's colour, set when it starts";
  EXPECT_EQ(m.GetColor("_BackgroundColor"), engine::Color(1, 0, 0, 0.9f));

  // Size 0.6 gives a collider radius of 0.6 / 2 = 0.3 and, at scale 20, a world radius of 6. The
  // background cutoff is 1 - 0.6 = 0.4 and the foreground's lies 0.05 above it. The reference m
  // shows the new values without being fetched again.
  area.SetSize(0.6f);
  EXPECT_FLOAT_EQ(area.CurrentNormalizedSize(), 0.6f);
  EXPECT_FLOAT_EQ(area.sphereCollider->Radius(), 0.3f);
  EXPECT_FLOAT_EQ(m.GetFloat("_BackgroundCutoff"), 0.4f);
  EXPECT_FLOAT_EQ(m.GetFloat("_ForegroundCutoff"), 0.45f);
  EXPECT_FLOAT_EQ(area.Radius(), 6);
  EXPECT_TRUE(area.Contains({0, 5.9f, 0})) << "all three axes count";
  EXPECT_TRUE(area.Contains({4.8f, 0, 3.5f}));
  // Both coordinates are under 6, but the distance is about 6.08, so a test axis by axis would let
  // the point in. The one before it is at about 5.94.
  EXPECT_FALSE(area.Contains({4.3f, 0, 4.3f}));
}

TEST(Territory, AClaimGivesTheItemsInsideTheFractionAndAddsToTheirOwn) {
  hh_test::GameScene game;
  game.Spawn(LevelPlan()
                 .Add(Keep(kBlue))
                 .Item(Currency::Wood, {3, 0, 0})
                 .Item(Currency::Stone, {0, 0, -3}, {kRed})
                 .Item(Currency::Brick, {0, 0, 3}, {kBlue})
                 .Item(Currency::Wood, {7, 0, 0}));
  const auto& items = game.generator->CurrentLevel()->Pickables();
  EXPECT_EQ(items[0]->Fractions(), Fractions{kBlue});
  EXPECT_EQ(items[1]->Fractions(), (Fractions{kRed, kBlue}));
  EXPECT_EQ(items[2]->Fractions(), Fractions{kBlue}) << "listed once";
  EXPECT_TRUE(items[3]->Fractions().empty()) << "outside the disc";

  // Two fractions, two half rings: red from the top, blue from half way round.
  haulhold::MultiHighlight& ring = *items[1]->multiHighlight;
  ASSERT_EQ(ring.transform().ChildCount(), 2);
  auto* blue = ring.transform().GetChild(1)->gameObject().GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(ring.sprite->GetMaterial().GetColor("_Color"), engine::Color(1, 0, 0));
  EXPECT_EQ(ring.sprite->GetMaterial().GetFloat("_Arc1"), 180);
  EXPECT_EQ(blue->GetMaterial().GetColor("_Color"), engine::Color(0, 0, 1));
  EXPECT_EQ(blue->GetMaterial().GetFloat("_Angle"), 180);

  // Growing to radius 10 takes in the far item too.
  PayUp(game.TowerNamed("keep"));
  EXPECT_EQ(items[3]->Fractions(), Fractions{kBlue});
}

TEST(Territory, ASizeOfZeroClaimsNothing) {
  hh_test::GameScene game;
  // The item lies at the tower's very centre, at distance 0, where a plain comparison with a
  // radius of 0 could still count it as inside.
  game.Spawn(LevelPlan().Add(Keep(kBlue, {0, 0, 1, 1})).Item(Currency::Wood, {0, 0, 0}));
  EXPECT_TRUE(game.generator->CurrentLevel()->Pickables()[0]->Fractions().empty());
}

TEST(Territory, AnEnemyBuildingFallsOncePerTriggerHitAndDropsAPackByItsLevel) {
  struct Case {
    int level;
    bool triggersBesideParts;
    int destroyed;
    size_t items;  // small 2, medium 3, big 4 per pack
  };
  // Levels 0, 1 and 4 drop a small pack, 2 a medium and 3 a big one. With both triggers live the
  // level 2 house is hit twice: two events and 2 * 3 = 6 items.
  for (Case c : {Case{0, false, 1, 2}, Case{1, false, 1, 2}, Case{2, false, 1, 3}, Case{3, false, 1, 4},
                 Case{4, false, 1, 2}, Case{2, true, 2, 6}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.triggersBesideParts ? ", both triggers live" : ""));
    hh_test::GameScene game;
    // A saved record puts the house at the wanted level while it is spawned. The entry is stone, 1
    // asked, 1 left.
    haulhold::SaveUtility::Save("house", haulhold::BuildingRecord{c.level, {{1, 1, 1}}});
    hh_test::BuildingPlan house = EnemyHouse();
    if (c.triggersBesideParts) house.TriggersBesideParts();
    game.Spawn(LevelPlan().Add(Keep(kBlue)).Add(house));
    Building& enemy = game.BuildingNamed("house");
    ASSERT_EQ(enemy.CurrentLevelNumber(), c.level);
    int destroyed = 0;
    enemy.OnDestroyed.Add([&] { ++destroyed; });

    // Growing from radius 5 to 10 takes in the house at 8. It stood outside the first claim, so
    // the listener added after the spawn has missed nothing.
    PayUp(game.TowerNamed("keep"));
    EXPECT_EQ(destroyed, c.destroyed);
    EXPECT_EQ(enemy.CurrentLevelNumber(), c.level);
    std::vector<Pickable*> dropped = Scattered(game);
    EXPECT_EQ(dropped.size(), c.items);
    for (Pickable* p : dropped) {
      EXPECT_EQ(p->Fractions(), Fractions{kBlue});
      EXPECT_EQ(p->transform().Position(), Vector3(8, 0, 0)) << "thrown from where the trigger stood";
    }
  }
}

TEST(Territory, ABuildingSharingTheTowersFractionStands) {
  for (Fractions owners : {Fractions{kBlue}, Fractions{kRed, kBlue}}) {
    hh_test::GameScene game;
    game.Spawn(LevelPlan().Add(Keep(kBlue)).Add(EnemyHouse(owners)));
    PayUp(game.TowerNamed("keep"));
    EXPECT_FALSE(game.BuildingNamed("house").IsDestroyed());
    EXPECT_TRUE(Scattered(game).empty());
  }
}

TEST(Territory, RuinsAreNotFoundByALaterClaim) {
  hh_test::GameScene game;
  game.Spawn(LevelPlan().Add(Keep(kBlue)).Add(EnemyHouse().TriggersBesideParts()));
  Tower& keep = game.TowerNamed("keep");
  PayUp(keep);
  const size_t afterFirst = Scattered(game).size();
  // Without this, the comparison below would also hold if no claim had dropped anything, 0 against
  // 0.
  ASSERT_GT(afterFirst, 0u);
  PayUp(keep);  // grows again over the ruins
  EXPECT_EQ(Scattered(game).size(), afterFirst);
}

TEST(Territory, ThePlayersTowerAtItsLastLevelWinsAfterItsLastClaim) {
  for (FractionType tower : {kBlue, kRed}) {
    SCOPED_TRACE(static_cast<int>(tower));
    hh_test::GameScene game;
    game.Spawn(LevelPlan().Add(Keep(tower)).Add(EnemyHouse({kGreen})));
    // Starts as true and is written by the win alone, so for the red tower, whose last level
    // completes nothing, it is still true at the end.
    bool houseStandingAtWin = true;
    game.levels->OnLevelComplete.Add([&] { houseStandingAtWin = !game.BuildingNamed("house").IsDestroyed(); });
    Tower& keep = game.TowerNamed("keep");
    PayUp(keep);
    EXPECT_FALSE(game.levels->IsLevelCompleted);
    PayUp(keep);
    ASSERT_TRUE(keep.IsFullyUpgraded());
    EXPECT_EQ(game.levels->IsLevelCompleted, tower == kBlue);
    EXPECT_EQ(houseStandingAtWin, tower != kBlue) << "the swallowed house is down before the win";
  }
}

TEST(Territory, AFallenTowerTakesItsFractionBackFromTheItemsInItsDisc) {
  hh_test::GameScene game;
  game.Spawn(LevelPlan()
                 .Add(Keep(kRed))
                 .Item(Currency::Wood, {3, 0, 0})
                 .Item(Currency::Stone, {0, 0, 3}, {kBlue})
                 .Item(Currency::Wood, {7, 0, 0}, {kRed}));
  Tower& keep = game.TowerNamed("keep");
  // By now the item at (0, 0, 3) holds blue and red, and it keeps the blue. The item at 7 had red
  // of its own and lies out of reach, so it loses nothing.
  keep.Destroy();
  const auto& items = game.generator->CurrentLevel()->Pickables();
  EXPECT_TRUE(items[0]->Fractions().empty());
  EXPECT_TRUE(items[0]->multiHighlight->IsHidden());
  EXPECT_EQ(items[1]->Fractions(), Fractions{kBlue});
  EXPECT_EQ(items[2]->Fractions(), Fractions{kRed}) << "outside the disc";
  EXPECT_FALSE(keep.Area()->gameObject().ActiveSelf());

  // Its old price no longer grows the hidden disc.
  keep.levels[1].Price->Currencies()[0]->Reduce(1);
  EXPECT_EQ(keep.CurrentLevelNumber(), 1);
}

TEST(Territory, ATowerListedFirstClaimsBuildingsInitialisedAfterItAndTheyStayRuins) {
  hh_test::GameScene game;
  hh_test::BuildingPlan close = EnemyHouse();
  close.at = {3, 0, 0};
  // The tower is added first, so its claim brings the house down before the house is initialised.
  // That later step must not bring back the placeholder or the tag.
  game.Spawn(LevelPlan().Add(Keep(kBlue)).Add(close));
  Building& house = game.BuildingNamed("house");
  EXPECT_TRUE(house.IsDestroyed());
  EXPECT_TRUE(house.destroyedPlace->parts[0]->ActiveSelf());
  EXPECT_FALSE(house.placeholder->parts[0]->ActiveSelf());
  EXPECT_FALSE(house.PriceTag()->gameObject().ActiveSelf());
  EXPECT_EQ(Scattered(game).size(), 2u) << "the pack lies in the new level";
}

TEST(Territory, ALevelsFirstClaimsNeverReachTheLevelItReplaces) {
  hh_test::GameScene game;
  hh_test::BuildingPlan close = EnemyHouse();
  close.at = {3, 0, 0};
  haulhold::Level& first = game.Spawn(LevelPlan().Named("first").Add(EnemyHouse()).Item(Currency::Wood, {2, 0, 0}));
  haulhold::Level& second = game.Spawn(LevelPlan().Named("second").Add(Keep(kBlue)).Add(close));
  EXPECT_FALSE(first.Buildings()[0]->IsDestroyed());
  // The replaced level can still be read here, before the step, and its item at distance 2 would
  // lie in the new tower's disc, so the claim has to keep to the level being spawned.
  EXPECT_TRUE(first.Pickables()[0]->Fractions().empty());
  // The one child is the first level's own item; the two in the second are the small pack of its
  // fallen level 0 house.
  EXPECT_EQ(first.ResourcesContainer()->ChildCount(), 1);
  EXPECT_EQ(second.ResourcesContainer()->ChildCount(), 2);
  game.h.Step();
  EXPECT_EQ(game.generator->CurrentLevel(), &second);
}

}  // namespace
