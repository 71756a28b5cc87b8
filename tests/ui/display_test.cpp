// The currency display's count and the progress bar.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/ui/ui_scene.h"
#include "ui/currency_view_controller.h"
#include "ui/progress_bar.h"

namespace {

using haulhold::CountValue;
using haulhold::CurrencyViewController;
using hh_test::UiScene;

// Checks the number shown at a fraction t of the way from start to target. Halves go to the even
// neighbour in both directions: 45 down to 0 gives 22.5 and shows 22, 3 up to 8 gives 5.5 and
// shows 6, 10 down to 0 at a quarter gives 7.5 and shows 8.
TEST(CountValue, EndsOnTheTargetRoundsHalvesToEvenAndNeverWraps) {
  struct Case {
    uint64_t start, target;
    double t;
    uint64_t shown;
  };
  const uint64_t big = 16777216;  // 2^24: single precision's last exact step of 1
  // The falling cases matter because the values are unsigned: target minus start would wrap round.
  // In the last case doubles near 2^64 lie 2048 apart, so the exact answer needs the change (half
  // of 4, so 2) worked out by itself and taken off in whole numbers.
  for (Case c : {Case{0, 10, 0.5, 5}, Case{45, 0, 0.5, 22}, Case{0, 5, 0.5, 2}, Case{3, 8, 0.5, 6},
                 Case{10, 0, 0.25, 8}, Case{0, 7, 0, 0}, Case{big, big + 3, 1, big + 3},
                 Case{big + 1, big + 5, 0.75, big + 4}, Case{UINT64_MAX, 0, 1, 0},
                 Case{0, UINT64_MAX, 1, UINT64_MAX}, Case{UINT64_MAX, UINT64_MAX - 4, 0.5, UINT64_MAX - 2}}) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.target << " at " << c.t);
    EXPECT_EQ(CountValue(c.start, c.target, c.t), c.shown);
  }
}

// The controller sits on the canvas and not on the label, so a test can switch the label off while
// the controller goes on running.
struct CountRig {
  CountRig() {
    view = &ui.canvas->AddComponent<CurrencyViewController>();
    label = &ui.Label("Gold", "0");
    view->goldAmountTexts = {label};
    ui.h.Step();
  }
  UiScene ui;
  CurrencyViewController* view;
  engine::Text* label;
};

// StartTextAnimation already shows the first step, 0.125 of the way. Three more frames bring the
// count to 0.5 and seven to 1, where the target shows but the count still runs; it is dropped on a
// later frame.
TEST(CurrencyViewController, ACountRunsOnGameTimeAndEndsOnTheExactTarget) {
  CountRig rig;
  rig.label->text = "16777216";
  rig.view->StartTextAnimation(*rig.label, 16777219, 1);
  EXPECT_EQ(rig.label->text, "16777216") << "0.125 of 3 rounds to 0";
  rig.ui.h.Step(3);
  EXPECT_EQ(rig.label->text, "16777218") << "half way: 1.5 rounds to even";
  rig.ui.h.Step(4);
  EXPECT_EQ(rig.label->text, "16777219");
  EXPECT_TRUE(rig.view->IsCounting(rig.label->GetInstanceID()));
  rig.ui.h.Step(2);
  EXPECT_FALSE(rig.view->IsCounting(rig.label->GetInstanceID()));
  EXPECT_EQ(rig.label->text, "16777219");
}

// The plus sign is part of the label's text: it has to be skipped when the start value is read and
// put back on every figure shown. Half way from 45 to 0 is 22.5, shown as 22.
TEST(CurrencyViewController, ARewardFigureRunsDownToPlusZero) {
  CountRig rig;
  rig.label->text = "+45";
  rig.view->StartTextAnimation(*rig.label, 0, 1);
  rig.ui.h.Step(3);
  EXPECT_EQ(rig.label->text, "+22");
  rig.ui.h.Step(5);
  EXPECT_EQ(rig.label->text, "+0");
}

// An animation nobody can see is skipped. The visible label reads 10 straight after the call, an
// eighth of 80, so a count without a given length takes 1 s.
TEST(CurrencyViewController, ShownLabelsCountAndHiddenOnesTakeTheValueAtOnce) {
  CountRig rig;
  engine::Text& hidden = rig.ui.Label("Hidden", "0");
  hidden.gameObject().SetActive(false);
  rig.view->goldAmountTexts.emplace_back(&hidden);
  rig.view->UpdateCurrencyAmountAnimated(80);
  EXPECT_EQ(hidden.text, "80");
  EXPECT_EQ(rig.label->text, "10");
  // Hidden during the count: the target at the next step, and the count ends.
  rig.label->gameObject().SetActive(false);
  rig.ui.h.Step();
  EXPECT_EQ(rig.label->text, "80");
  EXPECT_FALSE(rig.view->IsCounting(rig.label->GetInstanceID()));
  // A count of no length shows the target in its first step.
  rig.label->gameObject().SetActive(true);
  // A length of 0 must not be divided by; the label goes from 80 to 5 without a frame passing.
  rig.view->UpdateCurrencyAmountAnimated(5, 0);
  EXPECT_EQ(rig.label->text, "5");
}

// After three frames the first count is half way, at 50. The second takes that figure as its start
// and moves an eighth of the 40 down to 10 at once, giving 45.
TEST(CurrencyViewController, ANewCountStartsFromWhatTheLabelShows) {
  CountRig rig;
  rig.view->UpdateCurrencyAmountAnimated(100);
  rig.ui.h.Step(3);
  ASSERT_EQ(rig.label->text, "50");
  rig.view->UpdateCurrencyAmountAnimated(10);
  EXPECT_EQ(rig.label->text, "45") << "from 50 towards 10";
  rig.ui.h.Step(8);
  EXPECT_EQ(rig.label->text, "10");
  // An immediate update leaves a running count to end on its own target.
  rig.view->UpdateCurrencyAmountAnimated(30);
  rig.view->UpdateCurrencyAmount(1000);
  // Nine frames are more than the 1 s of the count, so its last write, 30, is what remains on the
  // label.
  rig.ui.h.Step(9);
  EXPECT_EQ(rig.label->text, "30");
}

TEST(CurrencyViewController, ACoinPopIsNotRestartedWhilePlaying) {
  CountRig rig;
  auto& icon = engine::RectTransform::Of(rig.ui.Object("Coin"));
  rig.view->AnimateCoinIcon(icon);
  rig.ui.h.Step();
  const float mid = icon.transform().LocalScale().x;
  EXPECT_GT(mid, 1);
  // No frame lies between this call and the check, so the scale can differ only if the call itself
  // threw the icon back to another size. After four frames in all the pop is over and the icon is
  // back at 1.
  rig.view->AnimateCoinIcon(icon);
  EXPECT_FLOAT_EQ(icon.transform().LocalScale().x, mid);
  rig.ui.h.Step(3);
  EXPECT_FLOAT_EQ(icon.transform().LocalScale().x, 1);
}

// The bar sits on the outer object and the fill on its child. The two are scaled apart from each
// other: the squash acts on the fill, the pop on the bar.
struct BarRig {
  BarRig() {
    engine::GameObject& area = ui.Object("Area");
    fill = &ui.Object("Fill", &area).AddComponent<engine::Image>();
    bar = &area.AddComponent<haulhold::ProgressBar>();
    bar->fill = fill;
    ui.h.Step();
  }
  UiScene ui;
  engine::Image* fill;
  haulhold::ProgressBar* bar;
};

// Below 0.07 the height runs in a straight line from 0.5 up to 1, so 0.035, half of that range,
// gives 0.75. The width still follows the value itself through the anchor.
TEST(ProgressBar, ASlicedFillIsSquashedBelowSevenPercent) {
  struct Case {
    float value, height;
  };
  for (Case c : {Case{0, 0.5f}, Case{0.035f, 0.75f}, Case{0.07f, 1}, Case{0.2f, 1}}) {
    SCOPED_TRACE(c.value);
    // A new rig for each value keeps the scale left by one case from hiding a mistake in the next.
    BarRig rig;
    rig.bar->SetType(haulhold::ProgressBar::Type::Sliced);
    rig.bar->UpdateFillNow(c.value);
    EXPECT_FLOAT_EQ(rig.fill->rectTransform().AnchorMax().x, c.value);
    EXPECT_FLOAT_EQ(rig.fill->transform().LocalScale().y, c.height);
  }
  BarRig rig;
  rig.bar->SetDirection(haulhold::ProgressBar::Direction::RightToLeft);
  rig.bar->UpdateFillAnimated(0.25f);
  rig.ui.h.Step(8);
  // Filling from the right moves the left edge, so a fill of 0.25 puts the lower anchor at 1 -
  // 0.25 = 0.75.
  EXPECT_FLOAT_EQ(rig.fill->rectTransform().AnchorMin().x, 0.75f);
}

// The fill amount is checked before any frame has run, which shows that nothing is animated but
// the bar's scale and colour. Five frames later both are back as they were.
TEST(ProgressBar, AFilledBarTakesAnAnimatedValueAtOnceAndOnlyPops) {
  BarRig rig;
  rig.bar->SetType(haulhold::ProgressBar::Type::Filled);
  rig.bar->UpdateFillAnimated(0.4f);
  EXPECT_FLOAT_EQ(rig.fill->FillAmount(), 0.4f);
  rig.ui.h.Step();
  EXPECT_GT(rig.bar->transform().LocalScale().x, 1);
  rig.ui.h.Step(4);
  EXPECT_FLOAT_EQ(rig.bar->transform().LocalScale().x, 1);
  EXPECT_EQ(rig.fill->color, rig.bar->initialColor);
}

}  // namespace
