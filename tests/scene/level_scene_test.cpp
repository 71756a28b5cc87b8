// The level scene built from level files: a small template read from text turns into
// the game's structure (territory claimed at the start, triggers where the game looks
// for them, bots walking the mesh), a loss when an enemy disc swallows a building of
// the player's team, a building restored from a record in the preference store, and
// the autopilot playing every shipped template to its end through its touches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/storage/storage_module.h"
#include "engine/ui/text.h"
#include "game/buildings/area.h"
#include "game/buildings/building.h"
#include "game/buildings/price.h"
#include "game/buildings/price_tag.h"
#include "game/buildings/price_tag_item.h"
#include "game/buildings/tower.h"
#include "game/carrying/pickable.h"
#include "game/characters/bot.h"
#include "game/characters/player.h"
#include "game/characters/player_controller.h"
#include "game/flow/level.h"
#include "game/flow/level_controller.h"
#include "game/flow/levels_generator.h"
#include "save/building_record.h"
#include "save/save_utility.h"
#include "scene/level_builder.h"
#include "scene/level_loader.h"
#include "tests/support/assets.h"
#include "scene/level_scene.h"
#include "tests/support/scene_harness.h"

namespace {

using haulhold::Building;
using haulhold::FractionType;
using haulhold::Pickable;
using haulhold::Tower;

using hh_test::Assets;

// A small island: the player's tower (its disc 5 across at level 1, 12 at level 2)
// with three wood inside its disc and one wood and one stone outside, and a house
// beyond it; Red's tower across the island, whose level-1 disc (7) stops short of the
// house and whose level-2 disc (16) takes it; a Red bot.
constexpr const char* kTiny = R"({
  "island": {"width": 30, "depth": 40, "cornerRadius": 4},
  "spawn": {"position": [0, -8], "yaw": 0},
  "buildings": [
    {"id": "tiny-tower-blue", "kind": "tower", "fractions": ["Blue"], "position": [0, -12],
     "levels": [{"price": {"wood": 2}}, {"price": {"wood": 3, "stone": 1}}, {"price": {"wood": 4}}, {}],
     "towerLevels": [0.25, 0.25, 0.6, 0.75], "areaScale": 40, "isOpenOnStart": true},
    {"id": "tiny-house-blue", "kind": "building", "fractions": ["Blue"], "position": [3, -2],
     "levels": [{"price": {"wood": 1}}, {}]},
    {"id": "tiny-tower-red", "kind": "tower", "fractions": ["Red"], "position": [0, 12],
     "levels": [{"price": {"wood": 5}}, {"price": {"wood": 5}}, {}],
     "towerLevels": [0.35, 0.35, 0.8], "areaScale": 40, "isOpenOnStart": true}
  ],
  "bots": [{"fraction": "Red", "tower": "tiny-tower-red", "position": [2, 10], "speed": 4}],
  "items": {"placed": [
    {"type": "wood", "position": [-2, -12]}, {"type": "wood", "position": [2, -14]},
    {"type": "wood", "position": [3, -9]}, {"type": "wood", "position": [-8, -4]},
    {"type": "stone", "position": [0, 4]}
  ]}
})";

struct LevelRig {
  explicit LevelRig(double deltaTime = 1.0 / 32) : h(Config(deltaTime)) {}
  static hh_test::HarnessConfig Config(double deltaTime) {
    hh_test::HarnessConfig c;
    c.deltaTime = deltaTime;
    return c;
  }

  // The shipped settings with `levelText` as the one template.
  void Build(const std::string& levelText, bool autopilot = false) {
    auto settings = haulhold::LoadGameSettings(Assets() / "game.json");
    ASSERT_TRUE(settings) << settings.error.Line();
    auto level = haulhold::ReadLevel(levelText, "tiny.json");
    ASSERT_TRUE(level) << level.error.Line();
    haulhold::GameData game{*settings.data, {*level.data}, {}};
    Build(game, "tiny", autopilot);
  }
  void Build(const haulhold::GameData& game, const std::string& name, bool autopilot) {
    std::string error;
    haulhold::LevelSceneOptions options;
    options.level = name;
    options.autopilot = autopilot;
    ASSERT_TRUE(haulhold::BuildLevelScene(h.scene(), game, options, error)) << error;
    h.Step();
  }

  haulhold::Level& Live() const { return *haulhold::LevelsGenerator::Instance()->CurrentLevel(); }
  Building& Named(const std::string& id) const {
    for (const auto& b : Live().Buildings())
      if (b->id == id) return *b;
    throw std::runtime_error("no building " + id);
  }
  std::vector<Pickable*> Items() const {
    return Live().ResourcesContainer()->gameObject().GetComponentsInChildren<Pickable>(true);
  }
  static bool Has(const Pickable& p, FractionType f) {
    for (FractionType x : p.Fractions())
      if (x == f) return true;
    return false;
  }

  hh_test::SceneHarness h;
};

TEST(LevelScene, ATemplateFromTextBecomesThePlayableLevel) {
  LevelRig rig;
  rig.Build(kTiny);
  auto* flow = haulhold::LevelController::Instance();
  ASSERT_NE(flow, nullptr);
  EXPECT_TRUE(flow->IsOnLevel) << "the level starts by itself";

  // The player stands at the spawn point; its tower is open at level 1.
  auto* player = haulhold::PlayerController::Inctance()->Player();
  EXPECT_NEAR(player->transform().Position().x, 0, 0.05f);
  EXPECT_NEAR(player->transform().Position().z, -8, 0.05f);
  auto& tower = dynamic_cast<Tower&>(rig.Named("tiny-tower-blue"));
  EXPECT_EQ(tower.CurrentLevelNumber(), 1);
  EXPECT_FLOAT_EQ(tower.Area()->Radius(), 5);

  // Its disc claimed what lies in it, and nothing beyond.
  int blue = 0, none = 0;
  for (Pickable* p : rig.Items()) {
    float d = (p->transform().Position() - tower.transform().Position()).magnitude();
    if (d < 5) {
      EXPECT_TRUE(LevelRig::Has(*p, FractionType::Blue)) << "an item " << d << " from the tower";
      ++blue;
    } else if (p->Fractions().empty()) {
      ++none;
    }
  }
  EXPECT_EQ(blue, 3);
  EXPECT_EQ(none, 2);

  // Every building is found from exactly one live "Building" trigger, two levels below
  // one of its sections.
  for (const auto& building : rig.Live().Buildings()) {
    int live = 0;
    for (auto* c : building->gameObject().GetComponentsInChildren<engine::Collider>(true)) {
      if (!c->gameObject().CompareTag("Building")) continue;
      EXPECT_EQ(haulhold::Player::BuildingOf(*c), building.Get()) << building->id;
      EXPECT_EQ(c->Layer(), haulhold::kTerritoryLayer);
      if (c->IsLive()) ++live;
    }
    EXPECT_EQ(live, 1) << building->id;
  }

  // The tags ask for what their prices still need.
  const auto& lines = tower.PriceTag()->priceTagItems;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->text->text, "3");
  EXPECT_EQ(lines[1]->text->text, "1");

  // The bot walks the island's mesh.
  ASSERT_EQ(rig.Live().Bots().size(), 1u);
  engine::Vector3 start = rig.Live().Bots()[0]->transform().Position();
  rig.h.Step(64);
  EXPECT_GT((rig.Live().Bots()[0]->transform().Position() - start).magnitude(), 1.0f);
}

TEST(LevelScene, AnEnemyDiscSwallowingAHouseOfThePlayerLosesTheLevel) {
  LevelRig rig;
  rig.Build(kTiny);
  Building& house = rig.Named("tiny-house-blue");
  auto& red = dynamic_cast<Tower&>(rig.Named("tiny-tower-red"));
  red.Price()->PayOut();  // Red's bots have paid its level up
  EXPECT_EQ(red.CurrentLevelNumber(), 2);
  EXPECT_TRUE(house.IsDestroyed());
  rig.h.Step();
  auto* session = haulhold::LevelSession::Instance();
  ASSERT_TRUE(session->Finished().has_value());
  EXPECT_FALSE(session->Finished()->won);
  EXPECT_EQ(session->ResultLine().rfind("Level tiny: lost in ", 0), 0u) << session->ResultLine();
  // The house dropped a pack of Red's items into the level.
  int red_items = 0;
  for (Pickable* p : rig.Items())
    if (LevelRig::Has(*p, FractionType::Red) && (p->transform().Position() - house.transform().Position()).magnitude() < 4)
      ++red_items;
  EXPECT_GE(red_items, 3);
}

TEST(LevelScene, ARecordInThePreferenceStoreRestoresABuildingAndItsTowerClaims) {
  LevelRig rig;
  haulhold::SaveUtility::SetPreferences(&rig.h.scene().Module<engine::Storage>().Preferences());
  haulhold::BuildingRecord record;
  record.level = 2;
  record.price = {{0, 4, 1}};  // wood: 1 of 4 still to pay
  haulhold::SaveUtility::Save("tiny-tower-blue", record);
  rig.Build(kTiny);

  auto& tower = dynamic_cast<Tower&>(rig.Named("tiny-tower-blue"));
  EXPECT_EQ(tower.CurrentLevelNumber(), 2);
  ASSERT_EQ(tower.Price()->Currencies().size(), 1u);
  EXPECT_EQ(tower.Price()->Currencies()[0]->CurrentPrice(), 1u);
  EXPECT_FLOAT_EQ(tower.Area()->Radius(), 12);
  // The bigger disc took in the wood at (-8, -4), not the stone 16 away.
  int blue = 0;
  for (Pickable* p : rig.Items()) blue += LevelRig::Has(*p, FractionType::Blue) ? 1 : 0;
  EXPECT_EQ(blue, 4);
  // Paying the rest levels it up as usual.
  tower.Price()->Currencies()[0]->Reduce(1);
  EXPECT_EQ(tower.CurrentLevelNumber(), 3);
}

// The autopilot plays every shipped template to its end: a starting template to a win
// whatever the seed; a random one, which it may lose, to a win or a loss, with no one
// standing stuck for three minutes. `haulhold balance` measures how often over many seeds.
class AutopilotPlays : public ::testing::TestWithParam<std::string> {};

TEST_P(AutopilotPlays, EveryShippedTemplateToItsEnd) {
  auto game = haulhold::LoadGameData(Assets());
  ASSERT_TRUE(game) << game.error.Line();
  bool starting = false;
  for (const auto& level : game.data->starting) starting = starting || level.name == GetParam();
  for (uint64_t seed : starting ? std::vector<uint64_t>{1, 7, 23} : std::vector<uint64_t>{1}) {
    SCOPED_TRACE(seed);
    hh_test::HarnessConfig config = LevelRig::Config(1.0 / 32);
    config.seed = seed;
    hh_test::SceneHarness h(config);
    std::string error;
    haulhold::LevelSceneOptions options{GetParam(), true};
    ASSERT_TRUE(haulhold::BuildLevelScene(h.scene(), *game.data, options, error)) << error;
    const int threeMinutes = 32 * 180;
    h.StepUntil([] { return haulhold::LevelSession::Instance()->Finished().has_value(); }, threeMinutes);
    auto* session = haulhold::LevelSession::Instance();
    ASSERT_TRUE(session->Finished().has_value()) << GetParam() << " still running after three minutes";
    if (starting) {
      EXPECT_TRUE(session->Finished()->won) << session->ResultLine();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, AutopilotPlays,
                         ::testing::Values("meadow", "orchard", "ridge", "dunes", "lagoon", "atoll", "strait", "spit",
                                           "quarry", "archipelago", "citadel"),
                         [](const auto& info) { return info.param; });

}  // namespace
