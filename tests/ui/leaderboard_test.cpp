// The ranked list and the territory shares it shows during a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_scene.h"
#include "ui/leaderboard.h"
#include "ui/territory_leaderboard.h"

namespace {

using haulhold::Leaderboard;
using haulhold::LeaderboardItem;
using hh_test::UiScene;

engine::PrefabRef Row() {
  // Builds a row with its background on the root and two text children. The pointers stored in the
  // item lead to objects below the same root, so each row made from the prefab has its own set.
  return engine::MakePrefab("Row", [](engine::GameObject& root) {
    engine::RectTransform::Of(root);
    auto& item = root.AddComponent<LeaderboardItem>();
    item.bg = &root.AddComponent<engine::Image>();
    auto text = [&](const char* name) {
      engine::GameObject& o = root.scene().CreateObject(name, &root.transform());
      engine::RectTransform::Of(o);
      return &o.AddComponent<engine::Text>();
    };
    item.nameText = text("Name");
    item.percentText = text("Percent");
  });
}

struct BoardRig {
  BoardRig() {
    board = &ui.Object("Board").AddComponent<Leaderboard>();
    board->itemPrefab = Row();
  }
  // The names of the rows shown, in child order.
  std::vector<std::string> Shown() const {
    // Child order is what the player sees from top to bottom, so reading names this way tests the
    // sorting itself and not just the order of the items list.
    std::vector<std::string> names;
    for (engine::Transform* child : board->transform().Children())
      if (child->gameObject().ActiveSelf()) names.push_back(child->gameObject().GetComponent<LeaderboardItem>()->Name());
    return names;
  }
  UiScene ui;
  Leaderboard* board;
};

// The shares sort to B 40, E 30, C 25, A 10 and D 5, and the list shows four rows at a time.
TEST(Leaderboard, ShowsTheFirstFourByPercentAndAFifthOnceItRises) {
  BoardRig rig;
  const float shares[] = {10, 40, 25, 5, 30};
  const char* names[] = {"A", "B", "C", "D", "E"};
  LeaderboardItem* d = nullptr;
  for (int i = 0; i < 5; ++i) {
    LeaderboardItem* row = rig.board->AddItem(shares[i], names[i], engine::Color::red());
    // D's row is kept for later, as it is the one that starts out of view.
    if (i == 3) d = row;
  }
  EXPECT_EQ(rig.Shown(), (std::vector<std::string>{"B", "E", "C", "A"}));
  EXPECT_FALSE(d->gameObject().ActiveSelf()) << "the fifth, D, is made but hidden";
  // The row passes its new value on to the board, which sorts again without waiting for a frame:
  // 12.5 is above A's 10, so D takes the fourth place and A is hidden.
  d->UpdateData(12.5f);
  EXPECT_EQ(rig.Shown(), (std::vector<std::string>{"B", "E", "C", "D"}));
  EXPECT_EQ(d->percentText->text, "12.50%");
  // Ascending keeps the same rule: the four lowest.
  rig.board->SortByPercentAscending();
  // From the lowest up the shares are A 10, D 12.5, C 25 and E 30, which leaves B, the largest,
  // out of view.
  EXPECT_EQ(rig.Shown(), (std::vector<std::string>{"A", "D", "C", "E"}));
  // A row removed lets the next one up into view.
  rig.board->SortByPercentDescending();
  // Descending order puts B, with 40, at the front of the list, so this is the row to remove.
  LeaderboardItem* b = rig.board->items.front().Get();
  rig.board->RemoveItem(*b);
  EXPECT_EQ(rig.Shown(), (std::vector<std::string>{"E", "C", "D", "A"}));
  // The shown rows are right as soon as RemoveItem returns, but the children are counted only
  // after a frame, when the removed row is gone from the hierarchy as well.
  rig.ui.h.Step();
  EXPECT_EQ(rig.board->transform().ChildCount(), 4);
}

// Changing a name or colour must touch that one row and leave the order to the percentages, so
// "renamed" stays below "high". Clear empties both the list and the view at once.
TEST(Leaderboard, NameAndColourChangeWhatIsShownWithoutSorting) {
  BoardRig rig;
  LeaderboardItem* low = rig.board->AddItem(1, "low", engine::Color::blue());
  rig.board->AddItem(2, "high", engine::Color::green());
  low->SetName("renamed");
  low->SetColor(engine::Color::yellow());
  EXPECT_EQ(low->Name(), "renamed");
  EXPECT_EQ(low->Color(), engine::Color::yellow());
  EXPECT_EQ(rig.Shown(), (std::vector<std::string>{"high", "renamed"}));
  rig.board->Clear();
  EXPECT_TRUE(rig.Shown().empty());
  EXPECT_TRUE(rig.board->items.empty());
}

// The expected figures are circle areas over 400: radius 5 gives 78.5, or 19.6%, and half of that
// when the centre lies on the shore. In the overlap case the smaller disc keeps only the sliver
// outside the larger, about 4 square units, or 1%.
TEST(TerritoryShares, CountTheIslandInsideEachTeamsDiscsTheLargerTakingAnOverlap) {
  using haulhold::TerritoryDisc;
  struct Case {
    const char* name;
    std::vector<TerritoryDisc> discs;
    std::vector<std::pair<int, float>> shares;  // team, percent (±0.4)
  };
  // The island is 20 × 20 around the origin (400 square units).
  const Case cases[] = {
      {"a disc of radius 5 in the middle", {{0, {0, 0}, 5}}, {{0, 19.6f}}},
      {"one past the shore counts only its part on the island", {{1, {10, 0}, 5}}, {{1, 9.8f}}},
      {"two apart", {{0, {-5, 0}, 4}, {1, {5, 0}, 3}}, {{0, 12.6f}, {1, 7.1f}}},
      {"an overlap goes to the larger", {{0, {0, 0}, 6}, {1, {4, 0}, 3}}, {{0, 28.3f}, {1, 1.0f}}},
      {"a disc off the island has none", {{2, {40, 40}, 3}}, {{2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shares = haulhold::TerritoryShares({-10, -10}, {10, 10}, c.discs, 128);
    // A team whose disc misses the island still has an entry, with a share of 0, so the sizes must
    // agree in the last case too.
    ASSERT_EQ(shares.size(), c.shares.size());
    for (auto [team, percent] : c.shares) EXPECT_NEAR(shares.at(team), percent, 0.4f) << "team " << team;
  }
}

}  // namespace
