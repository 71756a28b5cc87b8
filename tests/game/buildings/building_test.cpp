// Buildings: the starting state, rising through the levels with the tag and the
// models, destruction and its events, restoring a saved record, and the detector.
#include "game/buildings/building.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/buildings/building_collision_detector.h"
#include "game/buildings/building_section.h"
#include "game/buildings/price_tag.h"
#include "save/building_record.h"
#include "save/save_utility.h"
#include "tests/support/level_fixture.h"

namespace {

using engine::Vector3;
using haulhold::Building;
using haulhold::BuildingRecord;
using hh_test::BuildingPlan;
using hh_test::Currency;
using hh_test::FractionType;
using hh_test::Remaining;
using hh_test::ShownAmounts;
using Amounts = std::vector<uint64_t>;
using Texts = std::vector<std::string>;

// Takes a three-level house through payment, destruction, saving and restoring, and reads back its
// sections, models, tag and amounts. Payments go to the entries of the live price; the one that
// clears the last of them raises the level, swaps the model and renews the tag inside the same
// call. Destruction shows the ruins and cuts the tie to the old price. A record has to be saved
// before the level is spawned, because spawning is what restores it. The last test calls the
// detector's trigger handlers directly, without physics.
bool Shown(const haulhold::BuildingSection* section) { return section->parts.front()->ActiveSelf(); }

// Gives the index of the one active model, -1 for none and -2 for several: a second active model
// finds shown no longer at -1 and turns it into -2, which then stays. It reads the model's own
// flag, so at level 0 it gives 0 although the content section is hidden.
int ShownModel(const Building& b) {
  int shown = -1;
  for (size_t i = 0; i < b.content->models.size(); ++i)
    if (b.content->models[i]->gameObject().ActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
  return shown;
}

// Three definitions: the lot asks for 2 wood, level 1 for a wood and a stone, the last 5 brick.
BuildingPlan House(bool isOpenOnStart = false) {
  BuildingPlan house = hh_test::Lot("house", {6, 0, 0}, {FractionType::Blue},
                                    {{{Currency::Wood, 2}}, {{Currency::Wood, 1}, {Currency::Stone, 1}}, {{Currency::Brick, 5}}});
  if (isOpenOnStart) house.OpenOnStart();
  return house;
}

// The currency is the place of an entry in the live price, not a type. Price() is asked again for
// each unit, so units left over after a level-up go to the same place in the next price, which
// must have that place.
void Pay(Building& b, size_t currency, uint64_t amount) {
  for (uint64_t i = 0; i < amount; ++i) b.Price()->Currencies()[currency]->Reduce(1);
}

TEST(Building, StartsAtItsLotOrOpenAtLevelOne) {
  struct Case {
    bool isOpenOnStart;
    int level;
    bool contentShown;
    Amounts remaining;
    bool labelShown;
  };
  for (Case c : {Case{false, 0, false, {2}, false}, Case{true, 1, true, {1, 1}, true}}) {
    SCOPED_TRACE(c.isOpenOnStart);
    hh_test::GameScene game;
    game.Spawn(hh_test::LevelPlan().Add(House(c.isOpenOnStart)));
    Building& house = game.BuildingNamed("house");
    EXPECT_EQ(house.CurrentLevelNumber(), c.level);
    EXPECT_EQ(Shown(house.content), c.contentShown);
    EXPECT_EQ(Shown(house.placeholder), !c.contentShown);
    EXPECT_FALSE(Shown(house.destroyedPlace));
    EXPECT_EQ(Remaining(house), c.remaining);
    EXPECT_EQ(house.Price()->Currencies().front(), house.levels[static_cast<size_t>(c.level)].Price->Currencies().front())
        << "the live price works on the definition's own entries";
    EXPECT_EQ(house.PriceTag()->levelText->transform().Parent()->gameObject().ActiveSelf(), c.labelShown);
    EXPECT_EQ(ShownModel(house), c.level);
  }
}

TEST(Building, PayingOpensItThenRaisesItToItsLastLevel) {
  hh_test::GameScene game;
  game.Spawn(hh_test::LevelPlan().Add(House()));
  game.h.Step();
  Building& house = game.BuildingNamed("house");
  haulhold::PriceTag& tag = *house.PriceTag();
  auto& tweens = game.h.scene().Module<engine::Tweens>();

  Pay(house, 0, 1);
  EXPECT_EQ(ShownAmounts(tag), Texts{"1"});
  Pay(house, 0, 1);
  EXPECT_EQ(house.CurrentLevelNumber(), 1);
  EXPECT_TRUE(Shown(house.content));
  EXPECT_FALSE(Shown(house.placeholder));
  EXPECT_EQ(tag.levelText->text, "LEVEL 1");
  EXPECT_EQ(ShownAmounts(tag), (Texts{"1", "1"}));
  EXPECT_EQ(ShownModel(house), 1);
  EXPECT_TRUE(tweens.IsTweening(house.content->transform())) << "the new model is punched";
  EXPECT_TRUE(game.smoke->IsPlaying());
  EXPECT_EQ(game.smoke->transform().Position(), Vector3(6, 0, 0));

  // The stone goes first: with the wood still owed the level stays at 1 and the tag drops to one
  // line. The wood then clears the price.
  Pay(house, 1, 1);
  EXPECT_EQ(ShownAmounts(tag), Texts{"1"}) << "a paid currency leaves the tag";
  Pay(house, 0, 1);
  EXPECT_EQ(house.CurrentLevelNumber(), 2);
  // Level 2 is the last of 0 to 2. Its 5 brick remain in the price, but the tag hides its
  // background and lines and keeps the label.
  EXPECT_TRUE(house.IsFullyUpgraded());
  EXPECT_EQ(ShownModel(house), 2);
  EXPECT_FALSE(tag.bg->gameObject().ActiveSelf());
  EXPECT_TRUE(ShownAmounts(tag).empty());
  EXPECT_EQ(tag.levelText->text, "LEVEL 2");
  EXPECT_EQ(tag.levelText->transform().Parent()->LocalPosition().y, 0);

  engine::LogCapture log;
  house.LevelUp();
  EXPECT_EQ(log.Count("<color=orange>Tying to upgrade fully upgraded building.</color>"), 1);
  EXPECT_EQ(house.CurrentLevelNumber(), 2);
}

TEST(Building, DestroyingItRaisesItsOwnEventFirstAndLeavesItsLevel) {
  hh_test::GameScene game;
  game.Spawn(hh_test::LevelPlan().Add(House(true)));
  Building& house = game.BuildingNamed("house");
  std::vector<std::string> heard;
  house.OnDestroyed.Add([&] { heard.push_back("own"); });
  Building::OnDestroyedGlobal->Add([&](Building* b) { heard.push_back("global " + b->id); });

  house.Destroy();
  EXPECT_EQ(heard, (std::vector<std::string>{"own", "global house"}));
  EXPECT_EQ(house.CurrentLevelNumber(), 1);
  EXPECT_FALSE(Shown(house.content));
  EXPECT_FALSE(Shown(house.placeholder));
  EXPECT_TRUE(Shown(house.destroyedPlace));
  EXPECT_FALSE(house.PriceTag()->gameObject().ActiveSelf());

  house.Destroy();
  EXPECT_EQ(heard.size(), 4u) << "a second destruction repeats the events";
}

TEST(Building, RuinsTakeNoMorePaymentFromTheirOldPrice) {
  hh_test::GameScene game;
  game.Spawn(hh_test::LevelPlan().Add(House(true)));
  Building& house = game.BuildingNamed("house");
  // Taken before the destruction, so the payout below goes to the old price. Were the building
  // still listening to it, clearing both entries would raise it to level 2 and show its content
  // again.
  auto price = house.Price();
  house.Destroy();
  price->PayOut();
  EXPECT_EQ(house.CurrentLevelNumber(), 1);
  EXPECT_FALSE(Shown(house.content)) << "the ruins stay ruins";
}

TEST(Building, RestoresItsLevelAndRemainingPriceFromASavedRecord) {
  hh_test::GameScene game;
  // Level 1 of the house with 1 wood still owed (of 1) and the stone paid.
  haulhold::SaveUtility::Save("house", BuildingRecord{1, {{0, 1, 1}, {1, 1, 0}}});
  game.Spawn(hh_test::LevelPlan().Add(House()));
  Building& house = game.BuildingNamed("house");
  EXPECT_EQ(house.CurrentLevelNumber(), 1);
  EXPECT_TRUE(Shown(house.content));
  EXPECT_EQ(ShownModel(house), 1);
  EXPECT_EQ(Remaining(house), (Amounts{1, 0}));
  EXPECT_EQ(ShownAmounts(*house.PriceTag()), Texts{"1"});
  EXPECT_EQ(house.PriceTag()->levelText->text, "LEVEL 1");

  Pay(house, 0, 1);
  EXPECT_EQ(house.CurrentLevelNumber(), 2) << "paying the restored rest levels it up";
  // The next level starts from its own full price of 5 brick; the record affects the restored
  // level alone.
  EXPECT_EQ(Remaining(house), Amounts{5});
}

TEST(Building, ARecordOfALevelItDoesNotHaveIsIgnoredWithOneLine) {
  hh_test::GameScene game;
  haulhold::SaveUtility::Save("house", BuildingRecord{3, {}});
  // The capture has to be in place before the spawn, since the line is logged while the house is
  // set up. Levels run from 0 to 2, so 3 is one past the end and the house starts at its lot.
  engine::LogCapture log;
  game.Spawn(hh_test::LevelPlan().Add(House()));
  EXPECT_EQ(game.BuildingNamed("house").CurrentLevelNumber(), 0);
  EXPECT_EQ(log.Count("Building 'house': its saved level 3 is not one of its 3 levels"), 1);
}

TEST(Building, SavesAndClearsItsRecordUnderItsId) {
  hh_test::GameScene game;
  game.Spawn(hh_test::LevelPlan().Add(House(true)));
  Building& house = game.BuildingNamed("house");
  Pay(house, 1, 1);
  house.SaveData();
  EXPECT_EQ(house.LoadData(), (BuildingRecord{1, {{0, 1, 1}, {1, 1, 0}}}));
  // Clearing the level drops the saved record of the house too, so the same id then loads nothing.
  game.generator->CurrentLevel()->Clear();
  EXPECT_EQ(house.LoadData(), std::nullopt);
}

TEST(BuildingCollisionDetector, HearsOnlyThePlayersColliderAndEntersOnce) {
  hh_test::SceneHarness h;
  auto& detector = h.scene().CreateObject("Door").AddComponent<haulhold::BuildingCollisionDetector>();
  detector.id = 7;
  std::vector<std::string> heard;
  detector.OnPlayerEnter.Add([&](int id) { heard.push_back("enter " + std::to_string(id)); });
  detector.OnPlayerStay.Add([&](int id) { heard.push_back("stay " + std::to_string(id)); });
  detector.OnPlayerExit.Add([&](int id) { heard.push_back("exit " + std::to_string(id)); });
  // The detector answers to a collider whose object has both the name Collider and the tag Player.
  // Below, body has the tag alone and other the name alone, so neither is heard.
  auto collider = [&](const char* name, const char* tag) -> engine::Collider& {
    engine::GameObject& o = h.scene().CreateObject(name);
    o.SetTag(tag);
    return o.AddComponent<engine::SphereCollider>();
  };
  engine::Collider& player = collider("Collider", "Player");
  engine::Collider& body = collider("Player", "Player");
  engine::Collider& other = collider("Collider", "Untagged");

  for (engine::Collider* c : {&body, &other}) {
    detector.OnTriggerEnter(*c);
    detector.OnTriggerStay(*c);
  }
  EXPECT_TRUE(heard.empty());
  // The second enter finds the player already inside and is swallowed; the stay after the exit
  // finds nobody inside and is swallowed too. Five calls leave three events.
  detector.OnTriggerEnter(player);
  detector.OnTriggerEnter(player);
  detector.OnTriggerStay(player);
  detector.OnTriggerExit(player);
  detector.OnTriggerStay(player);
  EXPECT_EQ(heard, (std::vector<std::string>{"enter 7", "stay 7", "exit 7"}));
  EXPECT_FALSE(detector.IsPlayerInside());
}

}  // namespace
