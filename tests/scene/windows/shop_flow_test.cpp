// The shop as the game builds it, played through touches: the main menu's way in, the
// unlock through the slot, what is saved and worn, the completed window's shop layout.
#include <gtest/gtest.h>

#include <string>

#include "art/characters.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "save/kovo.h"
#include "scene/windows/looks_wearer.h"
#include "tests/support/game_loop_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/progress_bar.h"
#include "ui/shop_item.h"
#include "ui/shop_unlocks.h"
#include "ui/shop_window.h"
#include "ui/spinning_slot_window.h"

namespace {

using haulhold::HyperCasualButton;
using haulhold::ShopItem;
using haulhold::ShopUnlocks;
using hh_test::GameLoop;

// The game with a figure that wears the chosen look.
struct ShopGame {
  // The figure must carry its look and its WornLook before Boot, so that both are in the scene
  // during the very first frame, when the save is pulled. The loop's own constructor builds
  // everything but steps nothing.
  explicit ShopGame(hh_test::HarnessConfig config = {}, hh_test::LoopOptions options = {}) : game(config, options) {
    engine::GameObject& figure = game.h.scene().CreateObject("Figure");
    haulhold::AddCharacterLook(figure, haulhold::ArtLibrary::Of(game.h.scene()), 0);
    worn = &figure.AddComponent<haulhold::WornLook>();
    game.Boot();
  }
  haulhold::ShopWindow& shop() { return *game.windows.shop; }
  haulhold::SpinningSlotWindow& slot() { return *game.windows.slot; }
  ShopUnlocks& unlocks() { return *game.windows.unlocks; }
  // Looked up by object name below the main menu, so renaming "ShopButton" in the built window
  // breaks each test that enters this way.
  HyperCasualButton& ShopButton() {
    return *game.windows.mainMenu->transform().Find("ShopButton")->gameObject().GetComponent<HyperCasualButton>();
  }
  // The ASSERT leaves only this helper when it fails; the calling test records the failure and
  // runs on.
  void EnterFromTheMenu() {
    game.UntilOpen(*game.windows.mainMenu);
    game.Tap(ShopButton());
    ASSERT_TRUE(game.UntilOpen(shop()));
  }
  std::string Price() { return shop().unlockButtonPriceText->text; }
  std::string Owned() { return shop().progressBar->Text()->text; }
  ShopItem& Cell(int id) { return *unlocks().Find(id)->ShopItem(); }

  GameLoop game;
  // Points into the scene that game owns, so it is valid exactly as long as this struct is.
  haulhold::WornLook* worn;
};

// Two games run one after the other on one data folder. The folder and the won id live outside the
// inner block, because the second game compares what it loads with what the first one won.
TEST(ShopFlow, AnUnlockPaysSpinsToALookNotOwnedRevealsItAndKeepsItWornAcrossARestart) {
  hh_test::TempFolder folder;
  int won = -1;
  {
    ShopGame s(hh_test::OnFolder(folder.Path()));
    // 400 pays the first price of 150 and leaves 250, which is also the price of the second look.
    s.game.wallet->IncreaseGold(400);
    s.EnterFromTheMenu();
    EXPECT_EQ(s.Price(), "150");
    EXPECT_EQ(s.Owned(), "0 / 8");
    for (const auto& b : s.unlocks().buyables) EXPECT_EQ(b->ShopItem()->image->sprite->Name(), "question");
    // Worn() is -1 while no look is chosen, even though the figure was built with look 0.
    EXPECT_EQ(s.worn->Worn(), -1);

    s.game.Tap(*s.shop().unlockButton);
    ASSERT_TRUE(s.game.UntilOpen(s.slot()));
    EXPECT_EQ(s.game.wallet->GoldAmount(), 250u) << "paid as the slot opens";
    // The look is already settled while the reel spins. Its id is read here rather than assumed,
    // and the checks on the picture, the reel and the save all follow it.
    won = s.unlocks().Unlocking();
    ASSERT_GE(won, 0);
    EXPECT_FALSE(s.slot().claimButton->gameObject().ActiveSelf()) << "no claim while it spins";
    ASSERT_TRUE(s.game.h.StepUntil([&] { return s.slot().claimButton->gameObject().ActiveSelf(); }, 200));
    EXPECT_EQ(s.slot().itemImage->sprite, s.unlocks().Find(won)->Image()) << "the look won, shown";
    // The cell the reel stops at is found by name in the scrolled content. Its picture is compared
    // apart from itemImage, since the two are separate images that could disagree.
    auto* landing = s.slot().scrollRect->content->transform().Find("Landing");
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->gameObject().GetComponent<engine::Image>()->sprite, s.unlocks().Find(won)->Image())
        << "the reel stopped on it";
    EXPECT_EQ(s.worn->Worn(), won) << "worn at once";

    // No frames are stepped between this tap and the checks below, so the switch back to the shop
    // has to happen within the tap itself.
    s.game.Tap(*s.slot().claimButton);
    EXPECT_TRUE(s.shop().IsOpen()) << "claim returns to the shop at once";
    EXPECT_FALSE(s.slot().IsOpen());
    EXPECT_EQ(s.Cell(won).image->sprite, s.unlocks().Find(won)->Image());
    EXPECT_EQ(s.Price(), "250") << "the next look costs more";
    EXPECT_EQ(s.Owned(), "1 / 8");
    EXPECT_TRUE(s.Cell(won).gameObject().GetComponent<HyperCasualButton>()->indicator->gameObject().ActiveSelf());
    s.game.Tap(*s.shop().closeButton);
    s.game.UntilOpen(*s.game.windows.mainMenu);
    s.game.h.Step(4);
    // Quit writes what is unsaved, so it has to come before the block ends and the next game reads
    // the folder.
    s.game.Quit();
  }
  ShopGame s(hh_test::OnFolder(folder.Path()));
  EXPECT_EQ(s.game.wallet->GoldAmount(), 250u);
  EXPECT_TRUE(s.unlocks().IsOwned(won));
  EXPECT_EQ(s.unlocks().OwnedCount(), 1);
  EXPECT_EQ(s.unlocks().Chosen(), won);
  EXPECT_EQ(s.worn->Worn(), won) << "worn after the restart";
  // The shop has not been opened in this second game, so its price label must be brought up to
  // date by loading alone.
  EXPECT_EQ(s.Price(), "250");
}

TEST(ShopFlow, WithTooLittleGoldTheUnlockButtonShakesAndNothingIsPaid) {
  ShopGame s;
  // One gold short of the first price, 150.
  s.game.wallet->IncreaseGold(149);
  s.EnterFromTheMenu();
  engine::Transform& face = s.shop().unlockButton->baseRect->transform();
  // A copy taken before the tap, as the shake moves the face itself.
  const engine::Vector3 rest = face.LocalPosition();
  s.game.Tap(*s.shop().unlockButton);
  bool swung = false;
  // The swing is gathered over three frames, because in a single one the face may be passing
  // through its resting place.
  for (int i = 0; i < 3; ++i) {
    s.game.h.Step();
    swung |= face.LocalPosition().x != rest.x;
  }
  EXPECT_TRUE(swung);
  s.game.h.Step(10);
  EXPECT_FLOAT_EQ(face.LocalPosition().x, rest.x) << "back where it stood";
  EXPECT_EQ(s.game.wallet->GoldAmount(), 149u);
  EXPECT_FALSE(s.slot().IsOpen());
  EXPECT_TRUE(s.shop().IsOpen());
  EXPECT_EQ(s.unlocks().OwnedCount(), 0);
  EXPECT_NE(s.shop().unlockButtonPriceText->color, s.unlocks().affordableColor) << "the price says it is out of reach";
}

TEST(ShopFlow, WithEveryLookOwnedTheUnlockButtonIsOff) {
  ShopGame s;
  s.game.wallet->IncreaseGold(10000);
  // One bit for each look: 0xFF sets bits 0 to 7, so all eight count as owned. The game has
  // already booted by now, hence the Load that follows.
  Halvory::Kovo::Kovo::Save<uint64_t>(ShopUnlocks::kOwnedKey, 0xFF);
  s.unlocks().Load();
  s.EnterFromTheMenu();
  s.game.h.Step(2);
  EXPECT_FALSE(s.shop().unlockButton->isInteractive);
  EXPECT_EQ(s.Price(), "ALL OWNED");
  EXPECT_EQ(s.Owned(), "8 / 8");
  // With 10000 gold the price is no obstacle, so only the button being off can keep the slot
  // closed.
  s.game.Tap(*s.shop().unlockButton);
  s.game.h.Step(4);
  EXPECT_FALSE(s.slot().IsOpen());
  EXPECT_EQ(s.game.wallet->GoldAmount(), 10000u);
  // Any owned look can be worn: a tap on its cell.
  s.game.Tap(*s.Cell(5).gameObject().GetComponent<HyperCasualButton>());
  EXPECT_EQ(s.unlocks().Chosen(), 5);
  EXPECT_EQ(s.worn->Worn(), 5);
  // The fallback of -1 differs from 5, so a choice that never reached the save fails here.
  EXPECT_EQ(Halvory::Kovo::Kovo::Load<int>(ShopUnlocks::kChosenKey, -1), 5);
}

TEST(ShopFlow, ALookNotOwnedCannotBeWorn) {
  ShopGame s;
  s.EnterFromTheMenu();
  // Nothing is owned in a fresh game, so any cell would do; both the choice and the worn look must
  // stay at -1.
  s.game.Tap(*s.Cell(2).gameObject().GetComponent<HyperCasualButton>());
  EXPECT_EQ(s.unlocks().Chosen(), -1);
  EXPECT_EQ(s.worn->Worn(), -1);
}

// Entered from the main menu (no level running), the shop's close goes back to the
// menu and takes its dimmer along; entered during a level, back to the HUD.
TEST(ShopFlow, ClosingTheShopGoesBackIntoTheGameWithoutItsDimmer) {
  {
    ShopGame s;
    s.EnterFromTheMenu();
    EXPECT_TRUE(s.game.ui->IsDimmed());
    s.game.Tap(*s.shop().closeButton);
    EXPECT_TRUE(s.game.UntilOpen(*s.game.windows.mainMenu));
    s.game.h.Step(2);
    EXPECT_FALSE(s.game.ui->IsDimmed());
    EXPECT_FALSE(s.game.windows.hud->IsOpen());
    EXPECT_FALSE(s.shop().gameObject().ActiveSelf());
  }
  ShopGame s;
  s.game.levels->StartLevel();
  s.game.UntilOpen(*s.game.windows.hud);
  // Opened directly, as the menu's shop button belongs to a window that is not in use during a
  // level.
  s.shop().OpenAnimated();
  s.game.UntilOpen(s.shop());
  s.game.Tap(*s.shop().closeButton);
  EXPECT_TRUE(s.game.UntilOpen(*s.game.windows.hud));
  s.game.h.Step(2);
  EXPECT_FALSE(s.game.ui->IsDimmed());
  EXPECT_TRUE(s.game.levels->IsOnLevel) << "the level goes on";
}

// Puts the shop layout on every third level, as the tests below see at 3 and 15, while level 4
// gets the claim layout.
hh_test::LoopOptions EveryThird() {
  hh_test::LoopOptions options;
  options.shopEachNthLevel = 3;
  return options;
}

// The completed window's shop layout is prepared before it opens: opening keeps next
// going on without a reward, once, and the shop button live.
TEST(ShopFlow, InTheCompletedWindowsShopLayoutNextGoesOnOnceWithoutAReward) {
  ShopGame s({}, EveryThird());
  // Set before StartLevel so that the level being completed is number 3, without playing the two
  // before it.
  s.game.levels->CurrentLevel = 3;
  s.game.levels->StartLevel();
  s.game.levels->CompleteLevel();
  s.game.UntilOpen(*s.game.windows.completed);
  haulhold::CompletedWindow& completed = *s.game.windows.completed;
  EXPECT_EQ(completed.CurrentLayout(), haulhold::CompletedWindow::Layout::Shop);
  EXPECT_TRUE(completed.shopButton->isInteractive);
  EXPECT_TRUE(completed.nextButton->gameObject().ActiveSelf());
  EXPECT_FALSE(completed.claimButton->gameObject().ActiveSelf());
  s.game.Tap(*completed.nextButton);
  s.game.UntilOpen(*s.game.windows.mainMenu);
  // Spare frames for a second, late advance to show itself; checked at once, a double step could
  // be missed.
  s.game.h.Step(30);
  EXPECT_EQ(s.game.levels->CurrentLevel, 4) << "one level on, not two";
  // The loop starts on template t0 and theme 0. One step gives t1 and a fog of 1 / 10 = 0.1; two
  // would give t2 and 0.2.
  EXPECT_EQ(s.game.LiveTemplate(), "t1");
  EXPECT_FLOAT_EQ(s.game.ThemeFog(), 0.1f) << "one theme on";
  EXPECT_EQ(s.game.wallet->GoldAmount(), 0u) << "no reward in the shop layout";
  // Level 4 is a claim again.
  s.game.levels->StartLevel();
  s.game.levels->CompleteLevel();
  s.game.UntilOpen(completed);
  EXPECT_EQ(completed.CurrentLayout(), haulhold::CompletedWindow::Layout::Claim);
  EXPECT_FALSE(completed.shopButton->gameObject().ActiveSelf());
}

TEST(ShopFlow, TheShopEnteredFromTheCompletedWindowFinishesTheLevelOnClose) {
  // Both levels are multiples of three and so get the shop layout, but a chest follows level 15.
  // Closing the shop then leads to the menu at level 4 in the first case, and to the chest with
  // the level still 15 in the second.
  struct Case {
    int level;
    bool chest;
  };
  for (Case c : {Case{3, false}, Case{15, true}}) {
    SCOPED_TRACE(c.level);
    ShopGame s({}, EveryThird());
    s.game.levels->CurrentLevel = c.level;
    s.game.levels->StartLevel();
    s.game.levels->CompleteLevel();
    s.game.UntilOpen(*s.game.windows.completed);
    s.game.Tap(*s.game.windows.completed->shopButton);
    ASSERT_TRUE(s.game.UntilOpen(s.shop()));
    // Marks a shop entered from the completed window, whose close must also finish the level. The
    // close tap clears it, so a later visit from the menu does not advance the level again.
    EXPECT_TRUE(s.shop().ResetOnClose);
    s.game.Tap(*s.shop().closeButton);
    EXPECT_FALSE(s.shop().ResetOnClose);
    if (c.chest) {
      EXPECT_TRUE(s.game.UntilOpen(*s.game.windows.chest));
      EXPECT_EQ(s.game.levels->CurrentLevel, c.level) << "the chest resets the level";
      EXPECT_TRUE(s.game.ui->IsDimmed()) << "the dimmer stays for the chest";
    } else {
      EXPECT_TRUE(s.game.UntilOpen(*s.game.windows.mainMenu));
      EXPECT_EQ(s.game.levels->CurrentLevel, c.level + 1);
      s.game.h.Step(2);
      EXPECT_FALSE(s.game.ui->IsDimmed());
    }
  }
}

}  // namespace
