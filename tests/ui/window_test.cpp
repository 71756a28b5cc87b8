// Windows: one open at a time, the fade-and-scale animation on real time, the hooks
// on every open and close, and the overlay's dimmer.
#include <gtest/gtest.h>

#include "tests/ui/ui_scene.h"
#include "ui/hyper_casual_button.h"
#include "ui/ui.h"

namespace {

using hh_test::UiScene;

// Counts its hooks and signs one listener on a button, as the game's windows do.
class CountingWindow : public haulhold::UIWindow {
 public:
  haulhold::HyperCasualButton* button = nullptr;
  int opens = 0, closes = 0, signs = 0, removals = 0;

 protected:
  void Open() override { ++opens; }
  void Close() override { ++closes; }
  void SignEvents() override {
    ++signs;
    if (button) button->OnClickUp().AddListener(this, &CountingWindow::OnClick);
  }
  void RemoveEvents() override {
    ++removals;
    if (button) button->OnClickUp().RemoveAllListeners();
  }

 private:
  void OnClick() {}
};

float Alpha(const haulhold::UIWindow& w) { return w.canvasGroup->alpha; }
float Scale(const haulhold::UIWindow& w) { return w.baseRect->transform().LocalScale().x; }

TEST(UIWindow, OpeningOneClosesTheOtherOnRealTimeAndPutsItAwayAtTheEnd) {
  UiScene ui;
  auto& first = ui.Window<CountingWindow>("First", false);
  auto& second = ui.Window<CountingWindow>("Second", true);
  ui.h.Step();
  ASSERT_TRUE(first.IsOpen());
  ASSERT_FALSE(second.IsOpen());
  EXPECT_FALSE(second.gameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(Scale(second), 0.9f);
  // Game time stands still; the windows run on real time all the same.
  ui.h.scene().time().timeScale = 0;

  second.OpenAnimated();
  EXPECT_TRUE(second.IsOpen());
  EXPECT_FALSE(first.IsOpen()) << "closed by the one-window rule";
  EXPECT_EQ(first.closes, 1);
  EXPECT_EQ(second.closes, 1) << "its own open does not close it";
  // animTime 1 at 0.125 s a frame: the back-out curve passes 1 at 37 %, so both reach
  // their ends by 0.375 s, and the closed one goes away when the second has passed.
  ui.h.Step(2);
  EXPECT_FLOAT_EQ(Alpha(first), 0);
  EXPECT_FLOAT_EQ(Alpha(second), 1);
  EXPECT_FLOAT_EQ(Scale(second), 1);
  ui.h.Step(5);
  EXPECT_TRUE(first.gameObject().ActiveSelf());
  ui.h.Step();
  EXPECT_FALSE(first.gameObject().ActiveSelf());
  EXPECT_TRUE(second.gameObject().ActiveSelf());
}

TEST(UIWindow, TheFirstStepOfTheAnimationRunsAtOnceOnTheBackOutCurve) {
  UiScene ui;
  auto& w = ui.Window<CountingWindow>("W", true);
  ui.h.Step();
  w.OpenAnimated();
  // 0.125 s of 1 s: (x − 1)² ((x − 1) · 2.70158 + 1.70158) + 1 at x = 0.125.
  const float x = 0.125f - 1;
  const float e = x * x * (x * 2.70158f + 1.70158f) + 1;
  EXPECT_NEAR(Alpha(w), e, 1e-5f);
  EXPECT_NEAR(Scale(w), 0.9f + 0.1f * e, 1e-5f);
}

TEST(UIWindow, ClosingThenOpeningAtOnceFadesBackWithoutPuttingItAway) {
  UiScene ui;
  auto& w = ui.Window<CountingWindow>("W", false);
  ui.h.Step();
  w.CloseAnimated();
  ui.h.Step();
  const float partway = Alpha(w);
  EXPECT_LT(partway, 1);
  w.OpenAnimated();
  EXPECT_GE(Alpha(w), partway);
  ui.h.Step(10);
  EXPECT_TRUE(w.gameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(w), 1);
}

TEST(UIWindow, OpeningAnOpenWindowRunsItsHooksAgainButSignsEachListenerOnce) {
  UiScene ui;
  auto& button = ui.Object("Button").AddComponent<haulhold::HyperCasualButton>();
  auto& w = ui.Window<CountingWindow>("W", true);
  w.button = &button;
  ui.h.Step();
  int raised = 0;
  haulhold::UIWindow::OnOpen().Add([&](engine::Component*) { ++raised; });
  w.OpenNow();
  w.OpenAnimated();
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(w.opens, 2);
  EXPECT_EQ(w.signs, 2);
  EXPECT_EQ(button.OnClickUp().RuntimeListenerCount(), 1);
  // Closing a closed window runs its close hooks again.
  w.CloseNow();
  w.CloseNow();
  EXPECT_EQ(w.closes, 3) << "one at the start, two now";
  EXPECT_EQ(button.OnClickUp().RuntimeListenerCount(), 0);
}

TEST(UI, TheDimmerFadesInFromNothingAndTheLastCallWins) {
  UiScene ui;
  auto& dimmer = ui.Object("Dimmer").AddComponent<engine::Image>();
  dimmer.color = {0, 0, 0, 0.6f};
  auto& root = ui.canvas->AddComponent<haulhold::UI>();
  root.backgroundDimmer = &dimmer;
  ui.h.Step(3);
  EXPECT_FLOAT_EQ(root.initialDimmerAlpha, 0.6f);
  EXPECT_FALSE(dimmer.gameObject().ActiveSelf()) << "hidden when the root is created";

  root.ShowDimmer();
  EXPECT_TRUE(dimmer.gameObject().ActiveSelf());
  ui.h.Step(2);
  EXPECT_FLOAT_EQ(dimmer.color.a, 0.6f);
  root.HideDimmer();
  ui.h.Step();
  // A show during the hide's fade starts again from 0 and keeps the dimmer.
  root.ShowDimmer();
  EXPECT_FLOAT_EQ(dimmer.color.a, 0);
  ui.h.Step(4);
  EXPECT_TRUE(dimmer.gameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(dimmer.color.a, 0.6f);
  EXPECT_TRUE(root.IsDimmed());

  root.useDimmer = false;
  root.HideDimmer();
  ui.h.Step(4);
  EXPECT_FLOAT_EQ(dimmer.color.a, 0.6f) << "switched off, it stays as it is";
}

TEST(UI, TheBannerStripTakesTheBottomOfTheContent) {
  UiScene ui;
  engine::GameObject& content = ui.Object("Content");
  auto& rect = engine::RectTransform::Of(content);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  engine::GameObject& banner = ui.Object("Banner");
  auto& root = ui.canvas->AddComponent<haulhold::UI>();
  root.content = &rect;
  root.banner = &engine::RectTransform::Of(banner);
  root.bannerOffset = 150;
  root.showBannerOnStart = true;
  ui.h.Step();
  EXPECT_FLOAT_EQ(rect.OffsetMin().y, 150);
  EXPECT_TRUE(banner.ActiveSelf());
  haulhold::AdsController ads;
  EXPECT_FALSE(ads.IsRewardedVideoReady());
  root.HideBannerPlace();
  EXPECT_FLOAT_EQ(rect.OffsetMin().y, 0);
  EXPECT_FALSE(banner.ActiveSelf());
}

}  // namespace
