// The shop, the slot and a level's HUD as the desktop draws them, at phone size and in a
// landscape window. Each picture is written to the build folder's screens/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "art/art_library.h"
#include "art/looks.h"
#include "camera/camera_controller.h"
#include "engine/render/camera.h"
#include "engine/render/gl/scene_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "ui/hyper_casual_button.h"
#include "ui/leaderboard.h"
#include "ui/praise_texts.h"
#include "ui/payment_scores.h"
#include "ui/score_text.h"
#include "ui/drag_hint.h"
#include "game/buildings/currency_controller.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "game/flow/level_controller.h"
#include "scene/level_loader.h"
#include "scene/level_scene.h"
#include "scene/windows/feedback_builder.h"
#include "scene/windows/windows.h"
#include "tests/engine/platform/sdl/window_fixture.h"
#include "tests/support/assets.h"
#include "ui/chest.h"
#include "ui/currency_view_controller.h"
#include "ui/hud.h"
#include "ui/main_menu.h"
#include "ui/result_windows.h"
#include "ui/shop_controller.h"
#include "ui/shop_item.h"
#include "ui/shop_unlocks.h"
#include "ui/shop_window.h"
#include "ui/spinning_slot_window.h"
#include "ui/territory_leaderboard.h"
#include "ui/ui.h"

namespace window_test {
namespace {

struct Size {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// Build comes first in each test: it opens the window and sets all the pointers below. Building
// again for another size replaces them, so anything a test took from the windows must be fetched
// anew.
class Screens : public WindowTest {
 protected:
  // A level of the shipped game in play, with the overlay, every window and the
  // feedback, as the game builds them.
  void Build(Size size, haulhold::WindowSettings settings = {}) {
    // A fatal failure inside Open merely returns from Open. The wrapper makes Build stop too,
    // instead of going on without a window.
    ASSERT_NO_FATAL_FAILURE(Open(size.width, size.height));
    auto game = haulhold::LoadGameData(hh_test::Assets());
    ASSERT_TRUE(game) << game.error.Line();
    std::string error;
    // The false turns the autopilot off, so nothing drags or walks unless a test does it.
    ASSERT_TRUE(haulhold::BuildLevelScene(scene(), *game.data, {"meadow", false}, error)) << error;
    engine::GameObject& controllers = scene().CreateObject("Shop");
    wallet = &controllers.AddComponent<haulhold::CurrencyController>();
    controllers.AddComponent<haulhold::ShopController>();
    auto& art = haulhold::ArtLibrary::Of(scene());
    // The level scene has already made this view. The windows and the feedback are both given it,
    // so they share one currency display.
    auto* view = scene().FindObjectOfType<haulhold::CurrencyViewController>();
    haulhold::Overlay overlay = haulhold::BuildOverlay(scene(), art, {});
    windows = haulhold::BuildWindows(*overlay.windows, art, settings, view);
    feedback = haulhold::BuildFeedback(scene(), *overlay.windows, windows, art, {}, view);
    // Not yet published: the scene starts with its first frame.
    player = scene().FindObjectOfType<haulhold::PlayerController>()->Player();
  }
  // Draws the given number of frames and keeps the last, which lets opening animations settle
  // before the picture is taken. It needs at least one frame, or the picture is empty.
  engine::gl::Pixels Shot(const std::string& name, int frames = 1) {
    engine::gl::Pixels p;
    for (int i = 0; i < frames; ++i) p = Frame();
    std::filesystem::create_directories(HH_SCREENS_DIR);
    const std::filesystem::path file = std::filesystem::path(HH_SCREENS_DIR) / (name + ".png");
    // An expectation, not an assertion: if the file cannot be written, the caller still gets its
    // pixels to check.
    EXPECT_TRUE(engine::gl::WritePng(p, file)) << file;
    return p;
  }
  // The screenshot pixels (from the top left) a rectangle covers.
  struct Box {
    int x0, y0, x1, y1;
  };
  // Screen rectangles count y from the bottom, pictures from the top, so the edges swap. On a
  // screen 960 high, a rectangle at y 100 and 50 high covers rows 810 to 860.
  Box On(const engine::RectTransform& rect) {
    const engine::Rect r = rect.ScreenRect();
    const int h = scene().screen().height;
    return {static_cast<int>(r.x), h - static_cast<int>(r.y + r.height), static_cast<int>(r.x + r.width),
            h - static_cast<int>(r.y)};
  }
  int CountIn(const engine::gl::Pixels& p, Box b, const std::function<bool(Rgb)>& test) {
    return Count(p, b.x0, b.y0, b.x1, b.y1, test);
  }
  // The pixel thresholds are fractions of this area, so the same checks hold at both window sizes.
  int Area(Box b) { return (b.x1 - b.x0) * (b.y1 - b.y0); }

  haulhold::CurrencyController* wallet = nullptr;
  haulhold::BuiltWindows windows;
  haulhold::BuiltFeedback feedback;
  haulhold::Character* player = nullptr;
};

const Size kSizes[] = {{540, 960}, {1280, 720}};

bool White(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool Golden(Rgb c) { return c.r > 200 && c.g > 140 && c.b < 120; }

TEST_F(Screens, TheShopListsItsLooksOnItsPanelWithTheUnlockButton) {
  for (Size size : kSizes) {
    SCOPED_TRACE(size.Name());
    ASSERT_NO_FATAL_FAILURE(Build(size));
    Frame();
    // After the first frame, which starts the wallet, and before the shop opens, so the unlock
    // button is drawn with the gold already there.
    wallet->IncreaseGold(400);
    haulhold::ShopWindow& shop = *windows.shop;
    shop.OpenNow();
    // One look shown as owned, the rest still to come.
    windows.unlocks->Find(2)->ShopItem()->MarkRevealed();
    engine::gl::Pixels p = Shot("shop_" + size.Name(), 20);
    // The cells: the revealed one shows its crown in gold, the others their question mark.
    Box crown = On(windows.unlocks->Find(2)->ShopItem()->image->rectTransform());
    EXPECT_GT(CountIn(p, crown, Golden), Area(crown) / 25) << "the crown in its cell";
    Box question = On(windows.unlocks->Find(3)->ShopItem()->image->rectTransform());
    EXPECT_GT(CountIn(p, question, [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 110; }), Area(question) / 30)
        << "a question mark's dark rim";
    Box unlock = On(*shop.unlockButton->baseRect);
    // Green has to lead both red and blue by more than 40, which rules out white lettering and
    // grey. A third of the button is enough, leaving room for its label.
    EXPECT_GT(CountIn(p, unlock, [](Rgb c) { return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40; }), Area(unlock) / 3)
        << "the green unlock button";
    // Closes this size's window and scene before the next round builds its own.
    driver.reset();
  }
}

TEST_F(Screens, TheSlotSpinsBehindItsBlurAndRevealsTheLookInItsGlow) {
  for (Size size : kSizes) {
    SCOPED_TRACE(size.Name());
    // A short spin: the pictures are the same, the run is quicker.
    haulhold::WindowSettings quick;
    quick.shop.spinTime = 1;
    ASSERT_NO_FATAL_FAILURE(Build(size, quick));
    Frame();
    haulhold::SpinningSlotWindow& slot = *windows.slot;
    slot.SetSpin();
    slot.OpenNow();
    bool done = false;
    // Raised by hand with the id the reel is then spun to, since no purchase runs in this test.
    windows.unlocks->OnUnlockStarted.Raise(1);
    // The callback arrives when the reel stops. It notes the end for the loop below and switches
    // the window to its claim state, which the last check reads.
    slot.Spin(windows.unlocks->Find(1), [&] {
      done = true;
      slot.SetClaim();
    });
    engine::gl::Pixels spinning = Shot("slot_spinning_" + size.Name(), 12);
    Box reel = On(slot.scrollRect->viewRect());
    // A pixel summing above 60 is anything but near black, so an empty dark reel fails.
    EXPECT_GT(CountIn(spinning, reel, [](Rgb c) { return c.r + c.g + c.b > 60; }), Area(reel) / 2) << "pictures on the reel";
    // Capped at 400 frames, so a spin that never ends fails the assertion instead of hanging the
    // run.
    for (int i = 0; i < 400 && !done; ++i) Frame();
    ASSERT_TRUE(done);
    engine::gl::Pixels revealed = Shot("slot_revealed_" + size.Name(), 20);
    Box prize = On(slot.itemImage->rectTransform());
    EXPECT_GT(CountIn(revealed, prize, [](Rgb c) { return c.r < 80 && c.g < 80 && c.b < 90; }), Area(prize) / 20)
        << "the top hat, black, in the prize cell";
    Box glow = On(slot.itemHighlight->rectTransform());
    // Warm means a strong red well above blue with a good deal of green: white fails on the blue,
    // pure red on the green.
    EXPECT_GT(CountIn(revealed, glow, [](Rgb c) { return c.r > 200 && c.r - c.b > 50 && c.g > 120; }), Area(glow) / 20)
        << "the warm glow round it";
    EXPECT_TRUE(slot.claimButton->gameObject().ActiveSelf());
    driver.reset();
  }
}

TEST_F(Screens, ALevelInPlayShowsTheLeaderboardTheTowersBarAndTheHint) {
  ASSERT_NO_FATAL_FAILURE(Build({540, 960}));
  haulhold::WearLook(player->gameObject(), haulhold::ArtLibrary::Of(scene()), 2);
  Frame();
  // This scene's main menu opened over the level as it started.
  windows.hud->OpenNow();
  engine::gl::Pixels p = Shot("level_hud_540x960", 40);
  ASSERT_TRUE(windows.hud->IsOpen());
  haulhold::Leaderboard& board = *feedback.leaderboard->leaderboard;
  ASSERT_GE(board.items.size(), 2u);
  for (const auto& row : board.items) {
    if (!row->gameObject().ActiveSelf()) continue;
    SCOPED_TRACE(row->Name());
    const engine::Color team = row->Color();
    Box b = On(row->bg->rectTransform());
    auto tinted = [&](Rgb c) {
      // Team colours run from 0 to 1 and pixels from 0 to 255. A channel of 0.2 becomes 51 and
      // accepts 12 to 90, which allows for blending with what lies behind the row.
      return std::abs(c.r - team.r * 255) < 40 && std::abs(c.g - team.g * 255) < 40 && std::abs(c.b - team.b * 255) < 40;
    };
    EXPECT_GT(CountIn(p, b, tinted), Area(b) / 20) << "the row in its team's colour";
    EXPECT_GT(CountIn(p, b, White), Area(b) / 40) << "its name and share in white";
  }
  EXPECT_TRUE(feedback.hint->IsShown()) << "level 1, not yet dragged";
  // A "+1" floating up over the player, where an item is paid.
  const engine::Vector3 over = player->transform().Position() + engine::Vector3{0, 2.6f, 0};
  ASSERT_NE(feedback.scores->Spawn(over, 1, feedback.payments->color), nullptr);
  engine::gl::Pixels score = Shot("score_text_540x960", 8);
  auto* camera = haulhold::CameraController::GameCamera();
  ASSERT_NE(camera, nullptr);
  // Projected after the eight frames, so the point belongs to the camera as it stood in the
  // picture, even if it moved meanwhile.
  const engine::Vector3 at = camera->WorldToScreenPoint(over);
  const int sx = static_cast<int>(at.x), sy = scene().screen().height - static_cast<int>(at.y);
  // The searched patch reaches 90 pixels above the point and 20 below, because the text has been
  // rising. The limits on green keep out red below 100 and yellow above 190.
  EXPECT_GT(Count(score, sx - 60, sy - 90, sx + 60, sy + 20, [](Rgb c) { return c.r > 200 && c.g > 100 && c.g < 190 && c.b < 90; }),
            60)
      << "the orange +1 rising from " << sx << ", " << sy;
  // A bonus level's caption and a praise word over the level, with the leaderboard.
  windows.hud->SetBonus();
  feedback.praise->ShowPraiseText();
  engine::gl::Pixels later = Shot("level_hud_bonus_540x960", 30);
  // The caption's letters (its rectangle is wider) and the rows do not meet.
  const engine::Text& bonus = *windows.hud->levelText;
  const float scale = engine::Canvas::Of(bonus.gameObject())->ScaleFactor();
  const engine::Rect c = bonus.rectTransform().ScreenRect();
  // The preferred width is in canvas units, so the scale turns it into screen pixels.
  const float letters = bonus.PreferredWidth() * scale;
  // The letters are centred in their rectangle. With x 100, width 400 and letters 200 wide, they
  // end at 100 + 200 + 100 = 400.
  const float right = c.x + c.width / 2 + letters / 2, bottom = c.y;
  for (const auto& row : board.items) {
    if (!row->gameObject().ActiveSelf()) continue;
    const engine::Rect r = row->bg->rectTransform().ScreenRect();
    // Either the letters end left of the row, or the row's top lies below the caption. Here y
    // still grows upwards, so lower means smaller.
    EXPECT_TRUE(right <= r.x || r.y + r.height <= bottom) << row->Name() << ": the bonus caption runs into it";
  }
}

TEST_F(Screens, TheCompletedWindowsShopLayoutAndTheMenusWayIntoTheShop) {
  ASSERT_NO_FATAL_FAILURE(Build({540, 960}));
  Frame();
  windows.completed->UpdateInfo();
  // The contents and the shop layout are set before the window opens, so the picture shows them
  // from its first frame.
  windows.completed->SetShop();
  windows.completed->OpenNow();
  engine::gl::Pixels p = Shot("completed_shop_540x960", 20);
  Box shopButton = On(*windows.completed->shopButton->baseRect);
  EXPECT_GT(CountIn(p, shopButton, [](Rgb c) { return c.b > 150 && c.b > c.r + 40; }), Area(shopButton) / 3);
  windows.mainMenu->OpenNow();
  // No pixels are checked here: the test asks for the picture to be written, and its look is left
  // to the eye.
  Shot("main_menu_540x960", 20);
}

}  // namespace
}  // namespace window_test
