#include "scene/level_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/buildings/currency_type.h"

#include "level_fixture.h"
#include "scene/level_loader.h"

namespace {

using haulhold::CurrencyType;
using haulhold::GroundPoint;
using haulhold::IsOnGround;

TEST(LevelGround, IsTheRoundedRectangle) {
  const haulhold::IslandData island{40, 60, 8, 0, 1, {}, {}};
  struct Case {
    GroundPoint point;
    float margin;
    bool on;
  } cases[] = {
      {{0, 0}, 0, true},
      {{19.9f, 0}, 0, true},
      {{20.1f, 0}, 0, false},
      {{0, -29.9f}, 0, true},
      {{0, 30.1f}, 0, false},
      {{19.5f, 29.5f}, 0, false},  // in the bounding box, cut off by the corner
      {{12, 22}, 0, true},         // the corner circle's centre
      {{17, 27}, 0, true},         // inside that circle
      {{19.7f, 0}, 0.5f, false},   // too near the shore
      {{19.4f, 0}, 0.5f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsOnGround(island, c.point, c.margin), c.on) << c.point.x << ", " << c.point.z << " margin " << c.margin;
  // A round island.
  const haulhold::IslandData round{20, 20, 10, 0, 1, {}, {}};
  EXPECT_TRUE(IsOnGround(round, {6.9f, 6.9f}));
  EXPECT_FALSE(IsOnGround(round, {7.2f, 7.2f}));
}

// Two islands, the first with a lake, joined by a bridge 3 wide.
TEST(LevelGround, IsEveryIslandOffItsLakesAndEveryBridgesDeck) {
  haulhold::LevelData level;
  level.island = {20, 20, 4, 0, 1, {0, 0}, {{{2, 0}, 4}}};
  level.moreIslands = {{10, 10, 5, 0, 1, {30, 0}, {}}};
  level.bridges = {{{9, 0}, {26, 0}, 3}};
  struct Case {
    GroundPoint point;
    float margin;
    bool on;
  } cases[] = {
      {{-5, 0}, 0, true},      // the first island, beside its lake
      {{2, 0}, 0, false},      // the lake's middle
      {{5.9f, 0}, 0, false},   // just inside its shore
      {{6.1f, 0}, 0, true},
      {{6.3f, 0}, 0.5f, false},
      {{30, 4}, 0, true},      // the second island, off the origin
      {{30, 5.2f}, 0, false},
      {{17, 0}, 0, true},      // on the deck over the water
      {{17, 1.4f}, 0, true},
      {{17, 1.6f}, 0, false},  // past its rail
      {{17, 1.2f}, 0.5f, false},
      {{17, 4}, 0, false},     // the water beside it
      {{27, 0}, 0, true},      // where it lands
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsOnGround(level, c.point, c.margin), c.on) << c.point.x << ", " << c.point.z << " margin " << c.margin;
}

TEST(LevelGround, FreeGroundKeepsClearOfTurnedLotsAndObstacles) {
  haulhold::LevelData level;
  level.island = {40, 40, 4, 0, 1, {}, {}};
  haulhold::BuildingData lot;
  lot.position = {-10, 0};
  lot.yaw = 90;  // its 6-wide trigger now runs along z
  lot.triggerSize = {6, 3, 2};
  level.buildings.push_back(lot);
  level.obstacles.push_back({haulhold::ObstacleData::Look::Rock, {10, 0}, 0, {2, 1, 2}});
  EXPECT_FALSE(haulhold::IsFreeGround(level, {-10, 3.2f}));
  EXPECT_TRUE(haulhold::IsFreeGround(level, {-8.3f, 0}));
  EXPECT_FALSE(haulhold::IsFreeGround(level, {-8.7f, 0}));
  EXPECT_FALSE(haulhold::IsFreeGround(level, {11.4f, 0}));
  EXPECT_TRUE(haulhold::IsFreeGround(level, {11.6f, 0}));
  EXPECT_FALSE(haulhold::IsFreeGround(level, {19.7f, 0}));  // the shore
  EXPECT_TRUE(haulhold::IsFreeGround(level, {0, 0}));
}

class Scatter : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = haulhold::ReadLevel(hh_test::kSmallLevel, "small.json");
    ASSERT_TRUE(loaded) << loaded.error.Line();
    level = *loaded.data;
  }
  haulhold::LevelData level;
};

TEST_F(Scatter, TheSameSeedGivesTheSameItemsOnFreeGroundInTheDisc) {
  // A disc that runs off the shore and over the tower's lot.
  haulhold::ScatterRule rule{std::nullopt, 200, {0, -22}, 12, 77, {0, 1}};
  auto items = haulhold::ExpandScatter(level, rule);
  ASSERT_EQ(items.size(), 200u);
  EXPECT_EQ(items, haulhold::ExpandScatter(level, rule));
  std::set<CurrencyType> types;
  for (const auto& item : items) {
    EXPECT_TRUE(haulhold::IsFreeGround(level, item.position)) << item.position.x << ", " << item.position.z;
    EXPECT_LE(std::hypot(item.position.x - rule.center.x, item.position.z - rule.center.z), rule.radius + 1e-4f);
    EXPECT_EQ(item.fractions, rule.fractions);
    types.insert(item.type);
  }
  EXPECT_EQ(types, (std::set<CurrencyType>{CurrencyType::Wood, CurrencyType::Stone, CurrencyType::Brick}));

  rule.seed = 78;
  EXPECT_NE(haulhold::ExpandScatter(level, rule), items);
  rule.type = CurrencyType::Brick;
  for (const auto& item : haulhold::ExpandScatter(level, rule)) EXPECT_EQ(item.type, CurrencyType::Brick);
}

TEST_F(Scatter, EveryRuleInOrderAndWhatFindsNoGroundIsLeftOut) {
  auto all = haulhold::ExpandScatter(level);
  auto first = haulhold::ExpandScatter(level, level.items.scatter[0]);
  auto second = haulhold::ExpandScatter(level, level.items.scatter[1]);
  ASSERT_EQ(all.size(), first.size() + second.size());
  EXPECT_EQ(std::vector(all.begin(), all.begin() + first.size()), first);
  EXPECT_EQ(std::vector(all.begin() + first.size(), all.end()), second);
  // A disc wholly inside the red tower's trigger box.
  EXPECT_TRUE(haulhold::ExpandScatter(level, {CurrencyType::Wood, 10, {0, 18}, 1.5f, 1, {}}).empty());
}

}  // namespace
