// The built windows at phone size and on a landscape desktop window: each window, open
// with its layout, keeps every picture, label and button on the screen, its labels
// large enough to read, inside what they are written on and clear of other buttons,
// its buttons apart and large enough to tap, and a button's touch reaches that button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/font_family.h"
#include "engine/text/font_text_measurer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_module.h"
#include "tests/support/game_loop_fixture.h"
#include "ui/shop_window.h"
#include "ui/spinning_slot_window.h"

namespace {

using hh_test::GameLoop;

// The name is only for failure traces; the size is in pixels.
struct ScreenCase {
  const char* name;
  int width, height;
};

// One portrait and one landscape shape, so a layout anchored to suit only one of them fails on the
// other.
constexpr ScreenCase kScreens[] = {{"phone 540x960", 540, 960}, {"desktop 1280x720", 1280, 720}};

// The size goes into the config because the harness takes it at construction, before any window is
// built. The loop is returned as a temporary and so constructed in place, which keeps its pointers
// into its own scene valid.
GameLoop OnScreen(const ScreenCase& s) {
  hh_test::HarnessConfig config;
  config.screen.width = s.width;
  config.screen.height = s.height;
  return GameLoop(config);
}

// Real glyphs, so a label's text is measured as the window draws it.
void UseRealGlyphs(GameLoop& game) {
  auto fonts = engine::FontFamily::LoadDejaVuSans();
  // Without the font this leaves the helper before a measurer is set, and the failure names the
  // cause instead of a string of odd label widths.
  ASSERT_TRUE(fonts.IsLoaded()) << "DejaVu Sans is not installed";
  // Called before Boot, so the first frame already lays out with real glyph widths.
  game.h.scene().Module<engine::UiModule>().SetTextMeasurer(std::make_shared<engine::FontTextMeasurer>(fonts));
}

// Each edge may stick out by slack: with an outer left edge at 100, an inner one at 99.5 passes
// and one at 98 does not.
bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 1) {
  return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
         inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}

// Rectangles must share more than one pixel on both axes. Spans 0 to 100 and 99 to 200 only touch,
// since 99 < 99 is false; start the second at 98 and they overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() - 1 && b.xMin() < a.xMax() - 1 && a.yMin() < b.yMax() - 1 && b.yMin() < a.yMax() - 1;
}

// The walk starts at the component's own object, so a component sitting on the ancestor itself
// counts as below it.
bool IsBelow(const engine::Component& c, const engine::GameObject& ancestor) {
  for (const engine::Transform* t = &c.transform(); t; t = t->Parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

// What the open window shows reads: no two buttons on each other; each label's text
// fits its own rectangle, lies on the picture behind it (the button, ribbon, pill or
// panel it belongs to) and keeps off every other button.
void ExpectReadable(const haulhold::UIWindow& window) {
  // Only buttons active in the hierarchy are gathered, as a layout hides those it does not use and
  // these may share a place with visible ones.
  std::vector<const haulhold::HyperCasualButton*> buttons;
  for (auto* b : window.gameObject().GetComponentsInChildren<haulhold::HyperCasualButton>())
    if (b->gameObject().ActiveInHierarchy()) buttons.push_back(b);
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(Overlap(buttons[i]->baseRect->ScreenRect(), buttons[j]->baseRect->ScreenRect()))
          << buttons[i]->gameObject().Name() << " and " << buttons[j]->gameObject().Name();
  for (engine::Text* text : window.gameObject().GetComponentsInChildren<engine::Text>()) {
    if (text->text.empty() || !text->gameObject().ActiveInHierarchy()) continue;
    SCOPED_TRACE(text->gameObject().Name() + " \"" + text->text + "\"");
    const engine::RectTransform& rect = text->rectTransform();
    // Both widths are in the label's own units, before the canvas scales them, so this check does
    // not depend on the screen.
    EXPECT_LE(text->PreferredWidth(), rect.Rect().width + 1) << "the text is wider than its label";
    // A button's caption only has to fit its face, which the line above checks.
    if (text->gameObject().GetComponentInParent<haulhold::HyperCasualButton>()) continue;
    // The nearest picture above the label, starting from its parent. Images without a sprite are
    // passed over, and if none has one the containment check is skipped.
    const engine::Image* backing = nullptr;
    for (engine::Transform* t = text->transform().Parent(); t && !backing; t = t->Parent())
      if (auto* image = t->gameObject().GetComponent<engine::Image>(); image && image->sprite) backing = image;
    if (backing) {
      EXPECT_TRUE(Inside(rect.ScreenRect(), backing->rectTransform().ScreenRect()))
          << "off " << backing->gameObject().Name();
    }
    for (const auto* b : buttons) {
      if (IsBelow(*text, b->gameObject())) continue;
      EXPECT_FALSE(Overlap(rect.ScreenRect(), b->baseRect->ScreenRect())) << "on " << b->gameObject().Name();
    }
  }
}

void ExpectOnScreen(const haulhold::UIWindow& window, const ScreenCase& s) {
  // Turns font sizes into pixels: at a scale of 0.5 a size of 32 gives 16 and passes, while 24
  // gives 12 and fails.
  const float scale = engine::Canvas::Of(window.gameObject())->ScaleFactor();
  for (engine::Graphic* g : window.gameObject().GetComponentsInChildren<engine::Graphic>()) {
    SCOPED_TRACE(g->gameObject().Name());
    // What a scroll view clips is seen only inside its viewport, which is checked.
    bool clipped = false;
    // Starts at the parent, so the viewport that carries the mask is itself still checked; only
    // what lies under it is left out.
    for (engine::Transform* t = g->transform().Parent(); t; t = t->Parent())
      clipped |= t->gameObject().GetComponent<engine::RectMask2D>() != nullptr;
    if (clipped) continue;
    const engine::Rect r = g->rectTransform().ScreenRect();
    // Half a pixel of tolerance on each side absorbs rounding from the canvas scale.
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
    UseRealGlyphs(game);
    game.Boot();
    const haulhold::BuiltWindows& w = game.windows;
    // The main menu is already open after Boot, so it is checked without OpenNow.
    ExpectOnScreen(*w.mainMenu, s);
    ExpectReadable(*w.mainMenu);
    for (haulhold::UIWindow* window :
         std::vector<haulhold::UIWindow*>{w.hud, w.completed, w.gameOver, w.chest, w.settings, w.shop, w.slot}) {
      SCOPED_TRACE(window->gameObject().Name());
      // OpenNow skips the opening animation, and the one frame after it lets the layout settle
      // before anything is measured. Both checks look only below the window they are given.
      window->OpenNow();
      game.h.Step();
      ExpectOnScreen(*window, s);
      ExpectReadable(*window);
    }
    // The other layouts of the completed and chest windows, with long figures.
    w.completed->OpenNow();
    // Written by hand, since no level was won here to fill it in.
    w.completed->rewardText->text = "+98";
    w.completed->SetMultiReward();
    game.h.Step();
    ExpectOnScreen(*w.completed, s);
    ExpectReadable(*w.completed);
    // Switches the layout of the window that is already open, so it needs a fresh frame before
    // measuring but no second opening.
    w.completed->SetShop();
    game.h.Step();
    ExpectOnScreen(*w.completed, s);
    ExpectReadable(*w.completed);
    w.chest->OpenNow();
    w.chest->chestRewardText->text = "+199";
    w.chest->SetClaim();
    game.h.Step();
    ExpectOnScreen(*w.chest, s);
    ExpectReadable(*w.chest);
    w.slot->OpenNow();
    w.slot->SetClaim();
    game.h.Step();
    ExpectOnScreen(*w.slot, s);
    ExpectReadable(*w.slot);
  }
}

TEST(Windows, EachButtonIsBigEnoughAndTakesItsOwnTouch) {
  using W = haulhold::BuiltWindows;
  // The window and button are functions, not pointers, because each case builds a new game and its
  // windows do not exist yet when the table is made.
  struct Case {
    const char* name;
    haulhold::UIWindow* (*window)(const W&);
    haulhold::HyperCasualButton* (*button)(const W&);
  };
  // The window lambdas spell out their return type: each yields a different window class, and a
  // lambda converts to a function pointer only if the return types match exactly.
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
         // The sixth cell of the grid, taken by its place among the content's children.
         return w.shop->content->transform().GetChild(5)->gameObject().GetComponent<haulhold::HyperCasualButton>();
       }},
  };
  for (const ScreenCase& s : kScreens) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << s.name << ", " << c.name);
      // A new game for each of the 22 pairs of screen and button, so no window or click from one
      // case reaches the next.
      GameLoop game = OnScreen(s);
      game.Boot();
      haulhold::HyperCasualButton& button = *c.button(game.windows);
      c.window(game.windows)->OpenNow();
      game.h.Step();
      // ScreenRect is already in pixels, so no canvas scale is applied here.
      EXPECT_GE(button.baseRect->ScreenRect().height, 40) << "pixels, a fingertip";
      int clicks = 0;
      button.OnClickUp().AddListener([&] { ++clicks; });
      // The tap goes to a point on the screen, not to the button object. Something lying over the
      // button would take the touch and leave the count at 0, and a touch handled twice would make
      // it 2.
      game.Tap(button);
      EXPECT_EQ(clicks, 1);
    }
  }
}

}  // namespace
