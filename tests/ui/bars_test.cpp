// The two-sided bar and the segmented bars.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/prefab.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_scene.h"
#include "ui/progress_bar_double.h"
#include "ui/progress_bar_elements.h"

namespace {

using haulhold::ProgressBarDouble;
using hh_test::UiScene;
using Direction = ProgressBarDouble::Direction;

// The three gradient stops. The expected colours come from sampling at (value + 1) / 2, so -1 is
// red, 0 is yellow and 1 is green.
const engine::Color kStart{1, 0, 0, 1}, kMiddle{1, 1, 0, 1}, kEnd{0, 1, 0, 1};

// A bar with one half inside it and the fill inside that half. The fill's anchors are therefore
// relative to the half, not to the whole bar, which is how the tests read them. One frame runs
// before a test touches the bar.
struct DoubleRig {
  DoubleRig() {
    engine::GameObject& bar = ui.Object("Bar");
    engine::GameObject& half = ui.Object("Half", &bar);
    fill = &ui.Object("Fill", &half).AddComponent<engine::Image>();
    double_ = &bar.AddComponent<ProgressBarDouble>();
    double_->fillContainer = &engine::RectTransform::Of(half);
    double_->fill = fill;
    double_->gradient = engine::Gradient({{kStart, 0}, {kMiddle, 0.5f}, {kEnd, 1}}, {});
    ui.h.Step();
  }
  engine::RectTransform& half() { return *double_->fillContainer; }
  UiScene ui;
  engine::Image* fill;
  ProgressBarDouble* double_;
};

// The sign picks the half and the magnitude sets how much of it is covered, measured from the
// centre. On the left the fill spans 1 - |value| to 1, on the right 0 to value.
TEST(ProgressBarDouble, FillsOutwardsFromTheCentreOnTheValuesSideInItsColour) {
  struct Case {
    float value;
    Direction direction;
    float halfMinX, halfMaxX;  // the half's anchors
    float fillMin, fillMax;    // the fill's anchors' x
    engine::Color color;
  };
  // Worked through for -0.25: the left half is used, the fill runs from 0.75 to 1, and the
  // gradient is sampled at 0.375. That is three quarters of the way from red to yellow, so green
  // is 0.75. For 0.5 the sample is at 0.75, halfway from yellow to green.
  const Case cases[] = {
      {0, Direction::RightToLeft, 0, 0.5f, 1, 1, kMiddle},  // an empty left half
      {-1, Direction::RightToLeft, 0, 0.5f, 0, 1, kStart},
      {-0.25f, Direction::RightToLeft, 0, 0.5f, 0.75f, 1, {1, 0.75f, 0, 1}},
      {0.5f, Direction::LeftToRight, 0.5f, 1, 0, 0.5f, {0.5f, 1, 0, 1}},
      {1, Direction::LeftToRight, 0.5f, 1, 0, 1, kEnd},
  };
  // A new rig per case, so the half chosen for one value can't carry over into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DoubleRig rig;
    rig.double_->UpdateFillNow(c.value);
    EXPECT_EQ(rig.double_->CurrentDirection(), c.direction);
    EXPECT_FLOAT_EQ(rig.half().AnchorMin().x, c.halfMinX);
    EXPECT_FLOAT_EQ(rig.half().AnchorMax().x, c.halfMaxX);
    EXPECT_FLOAT_EQ(rig.fill->rectTransform().AnchorMin().x, c.fillMin);
    EXPECT_FLOAT_EQ(rig.fill->rectTransform().AnchorMax().x, c.fillMax);
    EXPECT_EQ(rig.fill->color, c.color);
  }
}

TEST(ProgressBarDouble, ASignChangeMovesTheFillToTheOtherHalfAtOnce) {
  DoubleRig rig;
  rig.double_->UpdateFillNow(0.6f);
  EXPECT_FLOAT_EQ(rig.half().OffsetMax().x, -5) << "the right half is inset at the bar's right edge";
  rig.double_->UpdateFillNow(-0.6f);
  EXPECT_FLOAT_EQ(rig.half().AnchorMax().x, 0.5f);
  // The 5 unit inset belongs to the outer edge, so it has to change sides with the half. The edge
  // at the centre goes back to 0, or the fill would no longer start at the middle.
  EXPECT_FLOAT_EQ(rig.half().OffsetMin().x, 5) << "the left half at the left edge";
  EXPECT_FLOAT_EQ(rig.half().OffsetMax().x, 0);
  // A tolerance here, because 1 - 0.6 need not round to the same float as 0.4.
  EXPECT_NEAR(rig.fill->rectTransform().AnchorMin().x, 0.4f, 1e-6f);
  EXPECT_FLOAT_EQ(rig.fill->rectTransform().AnchorMax().x, 1);
  // A filled bar draws the size from the half's outer end.
  rig.double_->SetType(ProgressBarDouble::Type::Filled);
  rig.double_->UpdateFillNow(-0.3f);
  EXPECT_FLOAT_EQ(rig.fill->FillAmount(), 0.3f);
  // The left half's outer end is at the left, but its fill grows from the centre, hence the right
  // origin.
  EXPECT_EQ(rig.fill->fillOrigin, static_cast<int>(engine::Image::OriginHorizontal::Right));
  // Swap hands back the value it was given. The bar was at -0.3 before, so the direction read next
  // shows that the call also changed sides.
  EXPECT_FLOAT_EQ(rig.double_->Swap(0.7f), 0.7f);
  EXPECT_EQ(rig.double_->CurrentDirection(), Direction::LeftToRight);
}

// A segment template and a number template, as a scene would make them.
engine::PrefabRef Segment() {
  return engine::MakePrefab("Segment", [](engine::GameObject& root) {
    engine::RectTransform::Of(root);
    auto& e = root.AddComponent<haulhold::ProgressBarElement>();
    e.baseImage = &root.AddComponent<engine::Image>();
    // The sprites are told apart only by these names, which the row test compares.
    e.fiiled = engine::Sprite::Create({.name = "filled"});
    e.stroke = engine::Sprite::Create({.name = "stroke"});
  });
}

engine::PrefabRef Number() {
  return engine::MakePrefab("Number", [](engine::GameObject& root) {
    engine::RectTransform::Of(root);
    // The text sits on the root itself, so a test can fetch it straight from the row's child.
    root.AddComponent<haulhold::ProgressBarNumber>().text = &root.AddComponent<engine::Text>();
  });
}

TEST(ProgressBarElements, AreARowOfSegmentsBetweenTwoNumbers) {
  UiScene ui;
  auto& row = ui.Object("Row").AddComponent<haulhold::ProgressBarElements>();
  row.progressBarNumberPrefab = Number();
  row.progressBarElementPrefab = Segment();
  // Three segments with a number at each end make five children: "4" first, "5" last.
  row.CreateBars(3, 4, 5);
  ASSERT_EQ(row.transform().ChildCount(), 5);
  EXPECT_EQ(row.transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text, "4");
  EXPECT_EQ(row.transform().GetChild(4)->gameObject().GetComponent<engine::Text>()->text, "5");
  // The argument is the index of the last filled segment, not a count: 1 fills segments 0 and 1
  // and leaves 2 as a stroke.
  row.UpdateBarElements(1);
  ASSERT_EQ(row.progressBarElements.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(row.progressBarElements[static_cast<size_t>(i)]->baseImage->sprite->Name(), i <= 1 ? "filled" : "stroke") << i;
  // Built again: the old row is gone by the end of the frame.
  row.CreateBars(2, 5, 6);
  ui.h.Step();
  // Two segments and two numbers. The count is taken after a frame because the old children go
  // only at its end.
  EXPECT_EQ(row.transform().ChildCount(), 4);
  EXPECT_EQ(row.progressBarElements.size(), 2u);
}

TEST(ProgressBarLevel, MarksStepsDoneCurrentAndToCome) {
  UiScene ui;
  engine::GameObject& container = ui.Object("Bars");
  auto& level = ui.Object("Level").AddComponent<haulhold::ProgressBarLevel>();
  level.barsContainer = &container;
  level.barsCount = 4;
  level.barPrefab = engine::MakePrefab("Bar", [](engine::GameObject& root) {
    engine::RectTransform::Of(root);
    auto& bar = root.AddComponent<haulhold::ProgressBarLevelBar>();
    bar.baseImage = &root.AddComponent<engine::Image>();
    bar.colorCompleted = engine::Color::green();
    bar.colorCurrent = engine::Color::yellow();
    bar.colorLocked = engine::Color::grey();
  });
  level.CreateBars(-1);
  ASSERT_EQ(level.bars.size(), 4u) << "-1 makes barsCount bars";
  // The argument is the current step's index: bar 0 is completed, bar 1 is current and enlarged to
  // 1.25, bars 2 and 3 are locked.
  level.UpdateBars(1);
  const engine::Color shown[] = {engine::Color::green(), engine::Color::yellow(), engine::Color::grey(), engine::Color::grey()};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(level.bars[i]->baseImage->color, shown[i]) << i;
    EXPECT_FLOAT_EQ(level.bars[i]->transform().LocalScale().x, i == 1 ? 1.25f : 1) << i;
  }
  // 4 equals the number of bars, so no bar has that index and none is current.
  level.UpdateBars(4);
  for (const auto& bar : level.bars) EXPECT_EQ(bar->baseImage->color, engine::Color::green()) << "past the last: all done";
}

}  // namespace
