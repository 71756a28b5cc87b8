// The level cycle through the windows, as a player goes through it: start-up from the
// save, wins and losses, chests and bonus levels, the next template and theme, and a
// restart on the same data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/services/quality_settings.h"
#include "tests/support/game_loop_fixture.h"

namespace {

using hh_test::GameLoop;
using hh_test::Currency;
using hh_test::HarnessConfig;

// Counts matching lines, not matches: a fragment found twice in one line counts once. The file is
// read from the start on each call, and a file that cannot be opened gives 0, so a count of 0 may
// also mean that nothing was written yet.
int AnalyticsLines(const std::filesystem::path& folder, const std::string& fragment) {
  std::ifstream in(folder / "analytics.jsonl");
  int n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find(fragment) != std::string::npos) ++n;
  return n;
}

// A first run that leaves `level` saved, then quits.
std::filesystem::path FolderAtLevel(const hh_test::TempFolder& folder, int level) {
  // Only the level number is changed before saving; the template and the theme stay at their first
  // entries. A game started on this folder at level 7 therefore still shows t0. The first game
  // ends inside this function, and the caller's TempFolder must outlive the returned path.
  GameLoop first(hh_test::OnFolder(folder.Path()));
  first.Boot();
  first.levels->CurrentLevel = level;
  first.levels->SaveLevel();
  first.h.Step(6);
  first.Quit();
  return folder.Path();
}

TEST(GameLoop, AFreshStartPreparesLevelOneBehindTheMainMenu) {
  GameLoop game;
  game.Boot();
  EXPECT_EQ(game.levels->CurrentLevel, 1);
  EXPECT_FALSE(game.levels->IsBonusLevel);
  EXPECT_FALSE(game.levels->IsOnLevel);
  EXPECT_EQ(game.LiveTemplate(), "t0");
  EXPECT_NEAR(game.player->transform().Position().x, 0, 1e-4f) << "the player stands at t0's spawn point";
  EXPECT_FALSE(game.playerController->IsEnabled());
  EXPECT_TRUE(game.windows.mainMenu->IsOpen());
  EXPECT_EQ(game.windows.mainMenu->levelText->text, "1");
  EXPECT_FALSE(game.windows.hud->IsOpen());
  EXPECT_FLOAT_EQ(game.ThemeFog(), 0.0f);
  auto& quality = game.h.scene().Module<engine::QualitySettings>();
  EXPECT_EQ(quality.VSyncCount(), 0);
  EXPECT_EQ(quality.TargetFrameRate(), 60);
}

TEST(GameLoop, TapToPlayStartsTheLevelOnTouchAndOnlyOnce) {
  GameLoop game;
  game.Boot();
  game.UntilOpen(*game.windows.mainMenu);
  haulhold::HyperCasualButton& play = *game.windows.mainMenu->tapToPlayButton;
  const engine::Vector2 at = game.CentreOf(*play.baseRect);
  // The finger is only put down here, without lifting. The checks after one frame would fail if
  // the button waited for a full click.
  game.h.TouchDown(at);
  game.h.Step();
  EXPECT_TRUE(game.levels->IsOnLevel) << "the level starts as the finger touches";
  EXPECT_TRUE(game.windows.hud->IsOpen());
  EXPECT_FALSE(game.windows.mainMenu->IsOpen());
  game.h.TouchUp(at);
  game.h.Step();
  // A second touch while the menu fades out does nothing.
  int starts = AnalyticsLines(game.h.DataFolder(), "level_start");
  game.h.Tap(at);
  EXPECT_EQ(AnalyticsLines(game.h.DataFolder(), "level_start"), starts);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(game.playerController->IsEnabled());
}

TEST(GameLoop, AStartedLevelBeatsTheMenuOpenedAgainWhileOpen) {
  // Opening the open menu again must not arm tap-to-play twice: one touch, one start.
  GameLoop game;
  game.Boot();
  // The menu is already open after Boot, and these two calls open it again in both ways. If each
  // opening added its own handler to the button, the single tap below would log more than one
  // start.
  game.windows.mainMenu->OpenNow();
  game.windows.mainMenu->OpenAnimated();
  game.UntilOpen(*game.windows.mainMenu);
  game.h.Tap(game.CentreOf(*game.windows.mainMenu->tapToPlayButton->baseRect));
  EXPECT_EQ(AnalyticsLines(game.h.DataFolder(), "level_start"), 1);
}

TEST(GameLoop, TheHudCountsWhatThePlayerCarries) {
  GameLoop game;
  game.Boot();
  game.levels->StartLevel();
  haulhold::HUD& hud = *game.windows.hud;
  // Hands the item straight to the player's resources without a pickable in the level. The id must
  // be the number of the currency, since that is how the carried item is told apart.
  auto carry = [&](Currency type) {
    auto& item = game.h.scene().CreateObject("Carried").AddComponent<haulhold::BackpackItem>();
    item.id = static_cast<int>(type);
    game.player->ResourcesModule().Pick(&item);
  };
  carry(Currency::Wood);
  carry(Currency::Wood);
  carry(Currency::Brick);
  // The counters are read after a frame: two wood and one brick show as 2 and 1, and stone, with
  // none carried, has its counter switched off.
  game.h.Step();
  EXPECT_EQ(hud.backpackItemWood->text->text, "2");
  EXPECT_TRUE(hud.backpackItemWood->IsEnabled());
  EXPECT_FALSE(hud.backpackItemStone->IsEnabled()) << "none carried: hidden";
  EXPECT_EQ(hud.backpackItemBrick->text->text, "1");
}

TEST(GameLoop, ALevelEndsOnce) {
  engine::LogCapture log;
  GameLoop game;
  game.Boot();
  int completions = 0;
  game.levels->OnLevelComplete.Add([&] { ++completions; });
  game.levels->StartLevel();
  game.levels->CompleteLevel();
  // The reward is remembered before the repeated calls, so a second draw would be seen as a
  // changed value, unless it happened to draw the same number.
  const uint64_t reward = game.shop->LevelReward;
  // Payments landing after the win, and buildings falling: nothing more happens.
  game.levels->CompleteLevel();
  game.levels->LooseLevel();
  game.levels->LooseLevel();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(game.shop->LevelReward, reward) << "the reward is drawn once";
  EXPECT_FALSE(game.levels->IsLevelFailed);
  EXPECT_FALSE(game.windows.gameOver->IsOpen());
  // Three refusals are logged, one for the second CompleteLevel and one for each of the two
  // LooseLevel calls. The first end wins, so the later losses neither mark the level failed nor
  // open the game-over window.
  EXPECT_EQ(log.Count("has already ended"), 3);
  game.UntilOpen(*game.windows.completed);
  EXPECT_EQ(AnalyticsLines(game.h.DataFolder(), "level_finish"), 1);

  // The next level can end again, this time lost, and only once.
  game.Tap(*game.windows.completed->claimButton);
  game.UntilOpen(*game.windows.mainMenu);
  game.levels->StartLevel();
  game.levels->LooseLevel();
  game.levels->LooseLevel();
  EXPECT_TRUE(game.levels->IsLevelFailed);
  // The file holds both ends by now: one line from the win and one from the first loss. The
  // repeated loss must add none, otherwise this would be 3.
  EXPECT_EQ(AnalyticsLines(game.h.DataFolder(), "level_finish"), 2);
}

TEST(GameLoop, TheCompletedWindowOpensAfterTheDelayWithTheReward) {
  GameLoop game;
  game.Boot();
  game.levels->StartLevel();
  // Starts as true so that the check below also fails if the event is never raised.
  bool openWhenRaised = true;
  game.levels->OnLevelComplete.Add([&] { openWhenRaised = game.windows.completed->IsOpen(); });
  game.levels->CompleteLevel();
  EXPECT_FALSE(openWhenRaised);
  // The texts are checked while the window is still closed: they are filled in when the level
  // completes, not when the delay has passed.
  EXPECT_EQ(game.windows.completed->levelText->text, "LEVEL 1");
  EXPECT_EQ(game.windows.completed->rewardText->text, "+" + std::to_string(game.shop->LevelReward));
  // The delay is 0.5 s: four frames of 0.125 s.
  game.h.Step(3);
  EXPECT_FALSE(game.windows.completed->IsOpen());
  game.h.Step();
  EXPECT_TRUE(game.windows.completed->IsOpen());
  EXPECT_FALSE(game.windows.hud->IsOpen());
}

TEST(GameLoop, ClaimingPaysTheShownRewardOnceAndGoesToTheNextLevel) {
  GameLoop game;
  game.Boot();
  game.levels->StartLevel();
  game.levels->CompleteLevel();
  game.UntilOpen(*game.windows.completed);
  const uint64_t reward = game.shop->LevelReward;
  // The reward is random, so only its range is checked: 30 to 49, with 50 excluded. Later checks
  // compare against the remembered value.
  EXPECT_GE(reward, 30u);
  EXPECT_LT(reward, 50u);
  haulhold::HyperCasualButton& claim = *game.windows.completed->claimButton;
  const engine::Vector2 at = game.CentreOf(*claim.baseRect);
  // Two fingers on claim in one frame.
  game.h.TouchDown(at, 0);
  game.h.TouchDown(at, 1);
  game.h.Step();
  game.h.TouchUp(at, 0);
  game.h.TouchUp(at, 1);
  game.h.Step();
  EXPECT_EQ(game.wallet->GoldAmount(), reward);
  EXPECT_FALSE(claim.isInteractive);
  // The reward runs down while the gold runs up, then the next level's menu.
  game.h.Step(8);
  EXPECT_EQ(game.windows.completed->rewardText->text, "+0");
  EXPECT_EQ(game.view->goldAmountTexts[0]->text, std::to_string(reward));
  game.UntilOpen(*game.windows.mainMenu);
  EXPECT_EQ(game.levels->CurrentLevel, 2);
  EXPECT_EQ(game.windows.mainMenu->levelText->text, "2");
  EXPECT_EQ(game.LiveTemplate(), "t1");
  EXPECT_FLOAT_EQ(game.ThemeFog(), 0.1f);
  game.h.Step(2);
  EXPECT_FALSE(game.ui->IsDimmed());
}

// Starting from level 7 with the first template and theme, both outcomes lead to level 8. A win
// moves on to t1 and fog 0.1 and pays gold; a loss stays with t0 and 0.0 and pays nothing.
TEST(GameLoop, ALossKeepsTheTemplateAndTheThemeAndAWinMovesBoth) {
  struct Case {
    bool win;
    const char* nextTemplate;
    float nextFog;
  };
  for (Case c : {Case{false, "t0", 0.0f}, Case{true, "t1", 0.1f}}) {
    SCOPED_TRACE(c.win ? "won" : "lost");
    hh_test::TempFolder folder;
    // FolderAtLevel plays and quits a whole game before this one is constructed, so the two never
    // use the folder at the same time.
    GameLoop game(hh_test::OnFolder(FolderAtLevel(folder, 7)));
    game.Boot();
    ASSERT_EQ(game.levels->CurrentLevel, 7);
    if (c.win) {
      game.WinAndClaim();
    } else {
      game.LoseAndGoOn();
    }
    EXPECT_EQ(game.levels->CurrentLevel, 8);
    EXPECT_EQ(game.LiveTemplate(), c.nextTemplate);
    EXPECT_FLOAT_EQ(game.ThemeFog(), c.nextFog);
    EXPECT_EQ(game.wallet->GoldAmount() > 0, c.win);
  }
}

TEST(GameLoop, ChestsFollowEveryFifthWonLevelAndNeverALoss) {
  struct Case {
    int level;
    bool win;
    bool chest;
  };
  // The cases separate the two conditions: 5 and 10 are multiples of five and won, 10 is also
  // tried lost, and 9 is won but not a multiple.
  for (Case c : {Case{5, true, true}, Case{10, true, true}, Case{10, false, false}, Case{9, true, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.win ? " won" : " lost"));
    GameLoop game;
    game.Boot();
    game.levels->CurrentLevel = c.level;
    bool chestOpened = false;
    // OnOpen is shared by the windows, so the handler compares the opened one with the chest.
    // Results are gathered with |= so that a later window cannot clear what was seen.
    haulhold::UIWindow::OnOpen().Add([&](engine::Component* w) { chestOpened |= w == game.windows.chest; });
    bool dimmedThroughout = true;
    if (c.win) {
      game.levels->StartLevel();
      game.levels->CompleteLevel();
      game.UntilOpen(*game.windows.completed);
      game.Tap(*game.windows.completed->claimButton);
      // The level's reward is in the wallet as soon as the claim is tapped. Remembering it here
      // lets the chest's share be checked separately, as paid + drawn.
      const uint64_t paid = game.wallet->GoldAmount();
      // Waits for whichever window comes first, so a chest that wrongly appears or is missing
      // reaches the check at the end instead of leaving the test waiting for the wrong window.
      game.h.StepUntil([&] { return game.windows.mainMenu->IsOpen() || game.windows.chest->IsOpen(); }, 400);
      if (game.windows.chest->IsOpen()) {
        // Sampled as soon as the chest window is open, before waiting any further, to catch a
        // dimmer that dropped between the two windows. Without a chest the flag keeps its starting
        // value of true.
        dimmedThroughout = game.ui->IsDimmed();
        game.UntilOpen(*game.windows.chest);
        game.Tap(*game.windows.chest->openButton);
        // The claim button becomes active after the chest has been opened, so the drawn amount is
        // read only then.
        game.h.StepUntil([&] { return game.windows.chest->claimButton->gameObject().ActiveSelf(); }, 100);
        const uint64_t drawn = game.windows.chest->chest->LastRewardAmount;
        EXPECT_EQ(game.windows.chest->chestRewardText->text, "+" + std::to_string(drawn));
        EXPECT_GE(drawn, 150u);
        EXPECT_LT(drawn, 200u);
        game.Tap(*game.windows.chest->claimButton);
        EXPECT_EQ(game.wallet->GoldAmount(), paid + drawn);
        game.UntilOpen(*game.windows.mainMenu);
      }
    } else {
      game.LoseAndGoOn();
    }
    game.UntilOpen(*game.windows.mainMenu);
    EXPECT_EQ(chestOpened, c.chest);
    EXPECT_TRUE(dimmedThroughout) << "the dimmer stays up from the completed window into the chest";
    EXPECT_EQ(game.levels->CurrentLevel, c.level + 1);
  }
}

TEST(GameLoop, SkippingTheChestPaysNothingAndGoesOn) {
  GameLoop game;
  game.Boot();
  game.levels->CurrentLevel = 5;
  game.levels->StartLevel();
  game.levels->CompleteLevel();
  game.UntilOpen(*game.windows.completed);
  game.Tap(*game.windows.completed->claimButton);
  game.UntilOpen(*game.windows.chest);
  // Taken after the completed window's reward has been paid, so an unchanged amount means that the
  // chest itself gave nothing.
  const uint64_t gold = game.wallet->GoldAmount();
  game.Tap(*game.windows.chest->nextButton);
  EXPECT_EQ(game.wallet->GoldAmount(), gold);
  EXPECT_EQ(game.levels->CurrentLevel, 6);
  EXPECT_FALSE(game.windows.chest->IsOpen());
}

TEST(GameLoop, EveryFourthLevelIsABonusLevelFromTheSaveAndWithinARun) {
  struct Case {
    int saved;
    bool bonus;
  };
  for (Case c : {Case{8, true}, Case{7, false}}) {
    SCOPED_TRACE(c.saved);
    hh_test::TempFolder folder;
    GameLoop game(hh_test::OnFolder(FolderAtLevel(folder, c.saved)));
    game.Boot();
    EXPECT_EQ(game.levels->IsBonusLevel, c.bonus);
    game.levels->StartLevel();
    game.levels->CompleteLevel();
    const uint64_t reward = game.shop->LevelReward;
    if (c.bonus) {
      EXPECT_EQ(game.windows.completed->levelText->text, "BONUS LEVEL");
      // The even check and the bounds fit an ordinary reward doubled: 30 * 2 = 60 at the lowest
      // and 49 * 2 = 98 at the highest.
      EXPECT_EQ(reward % 2, 0u);
      EXPECT_GE(reward, 60u);
      EXPECT_LE(reward, 98u);
      EXPECT_GE(game.shop->AdRewardMultiplier, 2u);
      EXPECT_LE(game.shop->AdRewardMultiplier, 5u);
    } else {
      EXPECT_EQ(game.windows.completed->levelText->text, "LEVEL 7");
      EXPECT_LT(reward, 50u);
    }
  }
  // Within one run: 3 is ordinary, 4 a bonus level, 5 ordinary again.
  GameLoop game;
  game.Boot();
  // The number is set after Boot, so the flag is not worked out for level 3. It is the step to the
  // next level that decides it: the first win leads to 4, the second to 5.
  game.levels->CurrentLevel = 3;
  for (bool bonus : {true, false}) {
    game.WinAndClaim();
    EXPECT_EQ(game.levels->IsBonusLevel, bonus) << "level " << game.levels->CurrentLevel;
  }
}

// Two wins and a loss take the level from 1 to 4 but the template and the theme only from 0 to 2,
// because a loss advances just the level number. That gives t2 and fog 0.2 after the restart.
TEST(GameLoop, ARestartOnTheSameFolderResumesWhereItStood) {
  hh_test::TempFolder folder;
  uint64_t gold = 0;
  {
    GameLoop game(hh_test::OnFolder(folder.Path()));
    game.Boot();
    game.WinAndClaim();
    game.WinAndClaim();
    game.wallet->IncreaseGems(7);
    game.LoseAndGoOn();
    // Read after the last payment and before quitting; the restarted game must show this amount
    // both in the wallet and in the text on screen.
    gold = game.wallet->GoldAmount();
    // Both switches off through the settings window.
    game.Tap(*game.windows.mainMenu->settingsButton);
    game.UntilOpen(*game.windows.settings);
    game.Tap(*game.windows.settings->soundsButton);
    game.Tap(*game.windows.settings->vibroButton);
    game.Tap(*game.windows.settings->closeButton);
    game.UntilOpen(*game.windows.mainMenu);
    game.h.Step(2);
    game.Quit();
  }
  GameLoop game(hh_test::OnFolder(folder.Path()));
  game.Boot();
  EXPECT_EQ(game.levels->CurrentLevel, 4);
  EXPECT_EQ(game.generator->currentLevelsIndex, 2);
  EXPECT_EQ(game.LiveTemplate(), "t2");
  EXPECT_FLOAT_EQ(game.ThemeFog(), 0.2f);
  EXPECT_EQ(game.wallet->GoldAmount(), gold);
  EXPECT_GT(gold, 0u);
  EXPECT_EQ(game.view->goldAmountTexts[0]->text, std::to_string(gold));
  EXPECT_EQ(game.wallet->GemsAmount(), 7u);
  EXPECT_FALSE(game.sound->IsSoundEnabled);
  EXPECT_FALSE(game.sound->gameObject().ActiveSelf());
  EXPECT_FALSE(game.vibration->IsVibroEnabled);
  EXPECT_EQ(game.windows.settings->soundsButton->FirstSprite(), game.windows.settings->soundsOff);
  EXPECT_EQ(game.windows.settings->vibroButton->FirstSprite(), game.windows.settings->vibroOff);
  EXPECT_TRUE(game.levels->IsBonusLevel) << "level 4 is a bonus level";
}

TEST(GameLoop, ASavedThemeNoLongerInTheListStartsAtTheFirst) {
  for (int saved : {5, -1}) {
    SCOPED_TRACE(saved);
    hh_test::TempFolder folder;
    {
      GameLoop first(hh_test::OnFolder(folder.Path()));
      first.Boot();
      // The index is written to the save directly, past the game's own theme code. One value lies
      // beyond the list and one before it, so both ends of the range check are covered.
      Halvory::Kovo::Kovo::Save("currentThemeIndex", saved);
      first.h.Step(6);
      first.Quit();
    }
    GameLoop game(hh_test::OnFolder(folder.Path()));
    game.Boot();
    EXPECT_EQ(game.colors->currentThemeIndex, 0);
    EXPECT_FLOAT_EQ(game.ThemeFog(), 0.0f);
    // The next win moves to theme 1, which shows that the index was really reset and not merely
    // shown as the first theme: counting on from 5 or -1 would give something else.
    game.WinAndClaim();
    EXPECT_EQ(game.colors->currentThemeIndex, 1);
  }
}

}  // namespace
