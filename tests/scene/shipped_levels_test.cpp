// The shipped game.json and templates: they load, and each level can be won by a
// player who plays well (the balance itself is tuned by playing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "scene/level_loader.h"
#include "tests/support/assets.h"

namespace {

using haulhold::BuildingData;
using haulhold::GroundPoint;
using haulhold::LevelData;

using hh_test::Assets;

float Distance(GroundPoint a, GroundPoint b) { return std::hypot(a.x - b.x, a.z - b.z); }

// How far from its centre a territory can first touch a building's trigger box.
float Reach(const BuildingData& b) { return std::hypot(b.triggerSize.x, b.triggerSize.z) / 2; }

class ShippedLevels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto loaded = haulhold::LoadGameData(Assets());
    ASSERT_TRUE(loaded) << loaded.error.Line();
    game = new haulhold::GameData(std::move(*loaded.data));
  }
  static void TearDownTestSuite() {
    delete game;
    game = nullptr;
  }
  static std::vector<const LevelData*> Levels() {
    std::vector<const LevelData*> all;
    for (const auto* list : {&game->starting, &game->random})
      for (const LevelData& level : *list) all.push_back(&level);
    return all;
  }
  static haulhold::GameData* game;
};
haulhold::GameData* ShippedLevels::game = nullptr;

TEST_F(ShippedLevels, ThreeStartingTemplatesAndRandomOnesOfEveryShape) {
  ASSERT_EQ(game->starting.size(), 3u);
  ASSERT_GE(game->random.size(), 8u);
  std::set<std::tuple<float, float, float>> shapes;
  for (const LevelData* level : Levels())
    shapes.insert({level->island.width, level->island.depth, level->island.cornerRadius});
  EXPECT_EQ(shapes.size(), Levels().size()) << "each on an island of its own";
  EXPECT_EQ(game->settings.player.fraction, 0);  // Blue

  bool round = false, long_ = false, bridged = false, ringed = false, walled = false;
  for (const LevelData& level : game->random) {
    const auto& i = level.island;
    round = round || (i.width == i.depth && i.cornerRadius * 2 == i.width);
    long_ = long_ || std::max(i.width, i.depth) >= 2.5f * std::min(i.width, i.depth);
    bridged = bridged || (!level.moreIslands.empty() && !level.bridges.empty());
    ringed = ringed || !i.lakes.empty();
    walled = walled || level.obstacles.size() >= 10;
  }
  EXPECT_TRUE(round && long_ && bridged && ringed && walled)
      << "round " << round << ", long " << long_ << ", islands joined by a bridge " << bridged
      << ", a ring round a lake " << ringed << ", obstacles to walk round " << walled;
}

// The band each is held to: starting templates teach, so they are nearly always won;
// random ones are a fight.
TEST_F(ShippedLevels, EachNamesTheBandItsBalanceIsHeldTo) {
  for (const auto* list : {&game->starting, &game->random}) {
    const bool starting = list == &game->starting;
    for (const LevelData& level : *list) {
      SCOPED_TRACE(level.name);
      ASSERT_TRUE(level.target.has_value());
      EXPECT_EQ(*level.target, starting ? (haulhold::TargetData{0.95f, 1, 45, 120})
                                        : (haulhold::TargetData{0.6f, 0.9f, 60, 180}));
    }
  }
}

TEST_F(ShippedLevels, EachCanBeWon) {
  const int player = game->settings.player.fraction;
  for (const LevelData* level : Levels()) {
    SCOPED_TRACE(level->name);
    const BuildingData* home = nullptr;
    std::vector<const BuildingData*> playerBuildings, enemyTowers;
    std::set<int> enemies;
    for (const BuildingData& b : level->buildings) {
      bool ours = b.fractions[0] == player;
      if (ours) playerBuildings.push_back(&b);
      if (b.IsTower() && ours) {
        EXPECT_EQ(home, nullptr) << "one tower for the player";
        home = &b;
      }
      if (b.IsTower() && !ours) {
        enemyTowers.push_back(&b);
        enemies.insert(b.fractions[0]);
      }
      // Every step up asks for something, or nothing could buy it.
      for (size_t k = 0; k + 1 < b.levels.size(); ++k) EXPECT_FALSE(b.levels[k].price.empty()) << b.id << " " << k;
    }
    ASSERT_NE(home, nullptr);
    EXPECT_GE(enemies.size(), 1u);
    EXPECT_LE(enemies.size(), 3u);
    EXPECT_GE(home->levels.size(), 4u);
    EXPECT_LE(home->levels.size(), 7u);

    // The start: spawn and a first house inside the player's starting disc.
    const float start = home->AreaRadius(0);
    EXPECT_LT(Distance(level->spawn.position, home->position), start);
    bool house = false;
    for (const BuildingData* b : playerBuildings)
      house = house || (!b->IsTower() && Distance(b->position, home->position) + 1 < start);
    EXPECT_TRUE(house) << "a house inside the starting disc";

    // The disc of each level holds what that level and the ones before it cost.
    auto items = haulhold::ExpandScatter(*level);
    items.insert(items.end(), level->items.placed.begin(), level->items.placed.end());
    std::map<haulhold::CurrencyType, uint64_t> cost;
    for (size_t k = 0; k + 1 < home->levels.size(); ++k) {
      for (const auto& entry : home->levels[k].price) cost[entry.currency] += entry.amount;
      std::map<haulhold::CurrencyType, uint64_t> inside;
      for (const auto& item : items)
        if (Distance(item.position, home->position) <= home->AreaRadius(static_cast<int>(k))) ++inside[item.type];
      for (const auto& [currency, amount] : cost)
        EXPECT_GE(inside[currency], amount) << "level " << k << ", " << haulhold::CurrencyName(currency);
    }

    for (const BuildingData* enemy : enemyTowers) {
      SCOPED_TRACE(enemy->id);
      bool served = false;
      for (const auto& bot : level->bots) served = served || bot.tower == enemy->id;
      EXPECT_TRUE(served) << "bots play for every enemy tower";
      // Only an enemy at its last level may reach the player's buildings.
      const int last = static_cast<int>(enemy->levels.size()) - 1;
      for (const BuildingData* ours : playerBuildings)
        EXPECT_GT(Distance(enemy->position, ours->position) - Reach(*ours), enemy->AreaRadius(last - 1)) << ours->id;
    }
    // Nothing is destroyed before anyone has played.
    for (const BuildingData& tower : level->buildings) {
      if (!tower.IsTower()) continue;
      for (const BuildingData& other : level->buildings) {
        if (other.fractions[0] == tower.fractions[0]) continue;
        EXPECT_GT(Distance(tower.position, other.position) - Reach(other), tower.AreaRadius(0))
            << tower.id << " swallows " << other.id << " at the start";
      }
    }
  }
}

}  // namespace
