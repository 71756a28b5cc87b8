// Price tags: the lines and the label a price and a level give, the background sized
// to the visible lines, rebuilding, and the scale animations.
#include "game/buildings/price_tag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/buildings/price_tag_item.h"
#include "tests/support/level_fixture.h"

namespace {

using engine::Vector3;
using haulhold::PriceTag;
using hh_test::Cost;
using hh_test::Currency;
using Texts = std::vector<std::string>;

// Puts one price tag on a bare object and checks its lines, label, size and scale as prices and
// levels are given to it. SetUp starts the scene before a test touches the tag. Live makes a price
// whose amounts are set; without Initialize nothing would be owed and the tag would have no
// visible lines. To show a later payment, a test reduces an entry and hands the price over again
// through UpdatePrice.
struct TagTest : ::testing::Test {
  hh_test::GameScene game;
  PriceTag& tag = hh_test::detail::AddPriceTag(game.h.scene().CreateObject("building"));

  void SetUp() override { game.h.scene().Start(); }
  // A price as a building has it: every remaining amount set from the configured one.
  static std::shared_ptr<haulhold::Price> Live(const Cost& cost) {
    auto price = hh_test::detail::PriceOf(cost);
    price->Initialize();
    return price;
  }
  bool LabelShown() const { return tag.levelText->transform().Parent()->gameObject().ActiveSelf(); }
  float LabelY() const { return tag.levelText->transform().Parent()->LocalPosition().y; }
};

TEST_F(TagTest, TheBackgroundFitsTheVisibleLinesAndTheLabel) {
  struct Case {
    PriceTag::Type type;
    bool hideLevelText;
    int level;
    Cost cost;
    Texts shown;
    float bgSize;  // the height of a vertical tag, the width of a horizontal one
    float labelY;  // vertical tags move the label
  };
  // In a vertical tag a line adds 4.6 / 3 to the height and 4.7 / 3 to the label's y, so four
  // lines give 2.8 + 3 * 4.6 / 3 = 7.4 and 1.55 + 4.7 = 6.25. A hidden label takes 1.1 off the
  // height, 2.8 to 1.7. A currency with nothing owed counts as no line. In a horizontal tag the
  // label adds no width: without lines it is 0.
  const Case cases[] = {
      {PriceTag::Type::Vertical, false, 2, {{Currency::Wood, 5}, {Currency::Stone, 0}}, {"5"}, 2.8f, 1.55f},
      {PriceTag::Type::Vertical, false, 2, {{Currency::Wood, 0}, {Currency::Stone, 0}}, {}, 2.8f - 4.6f / 3, 1.55f - 4.7f / 3},
      {PriceTag::Type::Vertical, false, 0, {{Currency::Wood, 5}}, {"5"}, 1.7f, 1.55f},
      {PriceTag::Type::Vertical, true, 2, {{Currency::Wood, 5}}, {"5"}, 1.7f, 1.55f},
      {PriceTag::Type::Vertical,
       false,
       1,
       {{Currency::Wood, 1}, {Currency::Stone, 2}, {Currency::Brick, 3}, {Currency::Wood, 4}},
       {"1", "2", "3", "4"},
       7.4f,
       6.25f},
      {PriceTag::Type::Horizontal, false, 2, {{Currency::Wood, 5}, {Currency::Brick, 3}}, {"5", "3"}, 4.4f, 0},
      {PriceTag::Type::Horizontal, false, 2, {{Currency::Wood, 0}}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " level " << c.level << " lines " << c.shown.size());
    tag.currentType = c.type;
    tag.hideLevelText = c.hideLevelText;
    // A copy, taken before Initialize resizes the background. The cases share one tag, so the kept
    // side is compared with what the previous case left.
    const engine::Rect before = tag.bg->Rect();
    tag.Initialize(*Live(c.cost), c.level);
    EXPECT_EQ(hh_test::ShownAmounts(tag), c.shown);
    EXPECT_EQ(tag.levelText->text, "LEVEL " + std::to_string(c.level));
    EXPECT_EQ(LabelShown(), c.level != 0 && !c.hideLevelText);
    EXPECT_TRUE(tag.bg->gameObject().ActiveSelf());
    if (c.type == PriceTag::Type::Vertical) {
      EXPECT_NEAR(tag.bg->Rect().height, c.bgSize, 1e-5f);
      EXPECT_EQ(tag.bg->Rect().width, before.width) << "the width is kept";
      EXPECT_NEAR(LabelY(), c.labelY, 1e-5f);
    } else {
      EXPECT_NEAR(tag.bg->Rect().width, c.bgSize, 1e-5f);
      EXPECT_EQ(tag.bg->Rect().height, before.height) << "the height is kept";
    }
  }
}

TEST_F(TagTest, UpdatingKeepsTheLinesUnlessTheCurrenciesAreAnotherNumber) {
  auto two = Live({{Currency::Wood, 5}, {Currency::Stone, 1}});
  tag.Initialize(*two, 1);
  std::vector<haulhold::PriceTagItem*> first;
  for (const auto& line : tag.priceTagItems) first.push_back(line.Get());
  EXPECT_EQ(first[1]->image->sprite->Name(), "stone");

  two->Currencies()[1]->Reduce(1);
  tag.SetLevel("kept");
  // What counts is the number of currencies, not of visible lines: the price still has two entries
  // after the stone is paid, so the lines stay and the paid one is hidden. Level 3 does not reach
  // the label.
  tag.UpdatePrice(*two, 3);
  EXPECT_EQ(hh_test::ShownAmounts(tag), Texts{"5"});
  EXPECT_EQ(tag.priceTagItems[1].Get(), first[1]) << "the same lines";
  EXPECT_EQ(tag.levelText->text, "kept") << "an update leaves the label";

  auto three = Live({{Currency::Brick, 1}, {Currency::Wood, 2}, {Currency::Stone, 3}});
  tag.UpdatePrice(*three, 3);
  ASSERT_EQ(tag.priceTagItems.size(), 3u);
  EXPECT_EQ(hh_test::ShownAmounts(tag), (Texts{"1", "2", "3"}));
  EXPECT_EQ(tag.priceTagItems[0]->image->sprite->Name(), "brick");
  EXPECT_EQ(tag.levelText->text, "LEVEL 3");
  // The old lines are marked but not yet gone, as no step has run, so the raw pointers can still
  // be read.
  for (auto* line : first) EXPECT_TRUE(line->gameObject().IsPendingDestroy()) << "the old lines go";
}

TEST_F(TagTest, ScalingRunsOnlyOnAnActiveTagAndHidingAnimatedEndsInactive) {
  tag.HideNow();
  // Nothing starts on the inactive tag: after three steps the scale is still 1.
  tag.ScaleUp();
  game.h.Step(3);
  EXPECT_EQ(tag.transform().LocalScale(), Vector3::one());

  tag.ShowNow();
  tag.ScaleUp();  // 1.35 in 0.2 s: 0.625 of the way in the first step (at once), there in the second
  EXPECT_FLOAT_EQ(tag.transform().LocalScale().x, 1 + 0.35f * 0.625f);
  game.h.Step();
  EXPECT_FLOAT_EQ(tag.transform().LocalScale().x, 1.35f);
  tag.ScaleDown(0.25f);
  // A step is 0.125 s, which is 0.625 of 0.2 s, so three steps make 0.375 s and outlast the 0.25 s
  // animations here and below.
  game.h.Step(3);
  EXPECT_FLOAT_EQ(tag.transform().LocalScale().x, 1);

  tag.HideAnimated(0.25f);
  game.h.Step(3);
  EXPECT_FALSE(tag.gameObject().ActiveSelf());
  tag.ForbidShowing();
  tag.ShowNow();
  // Both ways of showing are refused until AllowShowing is called.
  tag.ShowAnimated(0.25f);
  EXPECT_FALSE(tag.gameObject().ActiveSelf());
  tag.AllowShowing();
  tag.ShowAnimated(0.25f);
  EXPECT_EQ(tag.transform().LocalScale(), Vector3::zero());
  game.h.Step(3);
  EXPECT_TRUE(tag.gameObject().ActiveSelf());
  EXPECT_EQ(tag.transform().LocalScale(), Vector3::one());
}

}  // namespace
