// The built windows at phone size and on a landscape desktop window: each window, open
// with its layout, keeps every picture, label and button on the screen, its labels
// large enough to read and its buttons large enough to tap, and a button's touch
// reaches that button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "tests/support/game_loop_fixture.h"
#include "ui/shop_window.h"
#include "ui/spinning_slot_window.h"

namespace {

using hh_test::GameLoop;

struct ScreenCase {
  const char* name;
  int width, height;
};

constexpr ScreenCase kScreens[] = {{"phone 540x960", 540, 960}, {"desktop 1280x720", 1280, 720}};

GameLoop OnScreen(const ScreenCase& s) {
  hh_test::HarnessConfig config;
  config.screen.width = s.width;
  config.screen.height = s.height;
  return GameLoop(config);
}

void ExpectOnScreen(const haulhold::UIWindow& window, const ScreenCase& s) {
  const float scale = engine::Canvas::Of(window.gameObject())->ScaleFactor();
  for (engine::Graphic* g : window.gameObject().GetComponentsInChildren<engine::Graphic>()) {
    SCOPED_TRACE(g->gameObject().Name());
    // What a scroll view clips is seen only inside its viewport, which is checked.
    bool clipped = false;
    for (engine::Transform* t = g->transform().Parent(); t; t = t->Parent())
      clipped |= t->gameObject().GetComponent<engine::RectMask2D>() != nullptr;
    if (clipped) continue;
    const engine::Rect r = g->rectTransform().ScreenRect();
    EXPECT_GE(r.x, -0.5f);
    EXPECT_GE(r.y, -0.5f);
    EXPECT_LE(r.x + r.width, s.width + 0.5f);
    EXPECT_LE(r.y + r.height, s.height + 0.5f);
    if (auto* text = dynamic_cast<engine::Text*>(g); text && !text->text.empty()) {
      EXPECT_GE(text->fontSize * scale, 14) << "pixels of a letter";
    }
  }
}

TEST(Windows, EveryWindowFitsAndReadsOnAPhoneAndADesktop) {
  for (const ScreenCase& s : kScreens) {
    SCOPED_TRACE(s.name);
    GameLoop game = OnScreen(s);
    game.Boot();
    const haulhold::BuiltWindows& w = game.windows;
    ExpectOnScreen(*w.mainMenu, s);
    for (haulhold::UIWindow* window :
         std::vector<haulhold::UIWindow*>{w.hud, w.completed, w.gameOver, w.chest, w.settings, w.shop, w.slot}) {
      SCOPED_TRACE(window->gameObject().Name());
      window->OpenNow();
      game.h.Step();
      ExpectOnScreen(*window, s);
    }
    // The other layouts of the completed and chest windows.
    w.completed->OpenNow();
    w.completed->SetMultiReward();
    ExpectOnScreen(*w.completed, s);
    w.completed->SetShop();
    ExpectOnScreen(*w.completed, s);
    w.chest->OpenNow();
    w.chest->SetClaim();
    ExpectOnScreen(*w.chest, s);
    w.slot->OpenNow();
    w.slot->SetClaim();
    ExpectOnScreen(*w.slot, s);
  }
}

TEST(Windows, EachButtonIsBigEnoughAndTakesItsOwnTouch) {
  using W = haulhold::BuiltWindows;
  struct Case {
    const char* name;
    haulhold::UIWindow* (*window)(const W&);
    haulhold::HyperCasualButton* (*button)(const W&);
  };
  const Case cases[] = {
      {"settings", [](const W& w) -> haulhold::UIWindow* { return w.mainMenu; },
       [](const W& w) { return w.mainMenu->settingsButton.Get(); }},
      {"claim", [](const W& w) -> haulhold::UIWindow* { return w.completed; },
       [](const W& w) { return w.completed->claimButton.Get(); }},
      {"next after a loss", [](const W& w) -> haulhold::UIWindow* { return w.gameOver; },
       [](const W& w) { return w.gameOver->nextButton.Get(); }},
      {"open the chest", [](const W& w) -> haulhold::UIWindow* { return w.chest; },
       [](const W& w) { return w.chest->openButton.Get(); }},
      {"skip the chest", [](const W& w) -> haulhold::UIWindow* { return w.chest; },
       [](const W& w) { return w.chest->nextButton.Get(); }},
      {"sound", [](const W& w) -> haulhold::UIWindow* { return w.settings; },
       [](const W& w) { return w.settings->soundsButton.Get(); }},
      {"close the settings", [](const W& w) -> haulhold::UIWindow* { return w.settings; },
       [](const W& w) { return w.settings->closeButton.Get(); }},
      {"the menu's shop", [](const W& w) -> haulhold::UIWindow* { return w.mainMenu; },
       [](const W& w) {
         return w.mainMenu->transform().Find("ShopButton")->gameObject().GetComponent<haulhold::HyperCasualButton>();
       }},
      {"unlock", [](const W& w) -> haulhold::UIWindow* { return w.shop; },
       [](const W& w) { return w.shop->unlockButton.Get(); }},
      {"close the shop", [](const W& w) -> haulhold::UIWindow* { return w.shop; },
       [](const W& w) { return w.shop->closeButton.Get(); }},
      {"a look's cell", [](const W& w) -> haulhold::UIWindow* { return w.shop; },
       [](const W& w) {
         return w.shop->content->transform().GetChild(5)->gameObject().GetComponent<haulhold::HyperCasualButton>();
       }},
  };
  for (const ScreenCase& s : kScreens) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << s.name << ", " << c.name);
      GameLoop game = OnScreen(s);
      game.Boot();
      haulhold::HyperCasualButton& button = *c.button(game.windows);
      c.window(game.windows)->OpenNow();
      game.h.Step();
      EXPECT_GE(button.baseRect->ScreenRect().height, 40) << "pixels, a fingertip";
      int clicks = 0;
      button.OnClickUp().AddListener([&] { ++clicks; });
      game.Tap(button);
      EXPECT_EQ(clicks, 1);
    }
  }
}

}  // namespace
