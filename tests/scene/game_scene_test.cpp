// The whole game built from the shipped data: the autopilot plays twelve levels from a
// fresh data folder through every result window, and a restart on that folder carries
// on where the first run stood.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <string>

#include "art/materials.h"
#include "audio/settings_window.h"
#include "audio/sound_manager.h"
#include "audio/vibration_controller.h"
#include "engine/core/format.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "art/art_library.h"
#include "game/buildings/currency_controller.h"
#include "game/flow/level.h"
#include "game/flow/level_controller.h"
#include "game/flow/levels_generator.h"
#include "presentation/colors_controller.h"
#include "scene/game_scene.h"
#include "scene/game_session.h"
#include "scene/level_loader.h"
#include "tests/support/assets.h"
#include "tests/support/scene_harness.h"
#include "game/buildings/building.h"
#include "game/carrying/backpack.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "ui/drag_hint.h"
#include "ui/hyper_casual_button.h"
#include "ui/main_menu.h"
#include "ui/shop_unlocks.h"

namespace {

using haulhold::GameSession;

// Frames of 1/16 s: the levels play as at 60 frames a second, in a quarter of the steps.
hh_test::HarnessConfig Config(const std::filesystem::path& folder, uint64_t seed = 3) {
  hh_test::HarnessConfig config;
  config.deltaTime = 1.0 / 16;
  config.seed = seed;
  config.dataFolder = folder;
  config.screen.width = 540;
  config.screen.height = 960;
  return config;
}

struct Game {
  explicit Game(const hh_test::HarnessConfig& config, haulhold::GameSceneOptions options) : h(config) {
    auto game = haulhold::LoadGameData(hh_test::Assets());
    EXPECT_TRUE(game) << game.error.Line();
    std::string error;
    EXPECT_TRUE(haulhold::BuildGameScene(h.scene(), *game.data, options, error)) << error;
    h.Step();
  }
  GameSession& Session() { return *GameSession::Instance(); }
  haulhold::LevelController& Flow() { return *haulhold::LevelController::Instance(); }
  void Tap(const haulhold::HyperCasualButton& button) {
    h.Tap(engine::RectTransform::Of(button.baseRect->gameObject()).ScreenRect().center());
  }
  bool Shown(const haulhold::UIWindow& w) {
    return h.StepUntil([&] { return w.IsOpen() && w.canvasGroup->alpha >= 1; }, 100);
  }
  // The grass colour the current theme paints.
  engine::Color Grass() { return haulhold::ArtLibrary::Of(h.scene()).GetMaterial("ground")->GetColor("_Color"); }

  hh_test::SceneHarness h;
};

bool InRange(uint64_t v, haulhold::WholeRange r) {
  return v >= static_cast<uint64_t>(r.min) && v < static_cast<uint64_t>(r.max);
}

TEST(GameScene, TheAutopilotPlaysTwelveLevelsAndARestartCarriesOnFromThere) {
  const haulhold::GameSettings shipped = haulhold::LoadGameSettings(hh_test::Assets() / "game.json").data.value();
  hh_test::TempFolder folder;
  int place = 0, theme = 0;
  uint64_t gold = 0, owned = 0;
  {
    // A run that goes down every path below (a won bonus level, a chest, a look bought);
    // random templates are lost now and then, so some seeds open no chest in twelve levels.
    Game game(Config(folder.Path(), 4), {true, 12});
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(game.h.StepUntil([&] { return game.Session().Done() || !game.Session().Stuck().empty(); },
                                 16 * 60 * 60))
        << "twelve levels within an hour of game time";
    ASSERT_TRUE(game.Session().Done()) << game.Session().Stuck();
    RecordProperty("twelve_levels_ms",
                   std::to_string(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count()));

    const auto& played = game.Session().Played();
    ASSERT_EQ(played.size(), 12u);
    // Random templates are made to be lost now and then: a lost level pays nothing, opens
    // no chest, keeps its template and theme for the next number.
    uint64_t before = 0;
    int won = 0, bonuses = 0, chests = 0;
    for (size_t i = 0; i < played.size(); ++i) {
      const GameSession::LevelRecord& r = played[i];
      SCOPED_TRACE(GameSession::Line(r));
      const int number = static_cast<int>(i) + 1;
      EXPECT_EQ(r.number, number);
      // Every 4th a bonus level (double reward), a chest after every 5th that was won.
      EXPECT_EQ(r.bonus, number % 4 == 0);
      EXPECT_EQ(r.chest, r.won && number % 5 == 0);
      if (!r.won) {
        EXPECT_EQ(r.levelReward, 0u);
        if (i + 1 < played.size()) {
          EXPECT_EQ(played[i + 1].templateName, r.templateName) << "a lost level is played again";
        }
      } else if (r.bonus) {
        EXPECT_EQ(r.levelReward % 2, 0u);
        EXPECT_TRUE(InRange(r.levelReward / 2, shipped.rewards.level)) << r.levelReward;
      } else {
        EXPECT_TRUE(InRange(r.levelReward, shipped.rewards.level)) << r.levelReward;
      }
      if (r.chest) {
        EXPECT_TRUE(InRange(r.chestReward, shipped.rewards.chest)) << r.chestReward;
      }
      // Looks the autopilot unlocked at the main menu before the level, each dearer than the last.
      uint64_t spent = 0;
      for (size_t k = 0; k < r.unlocked.size(); ++k, ++owned) spent += shipped.shop.firstPrice + shipped.shop.priceStep * owned;
      EXPECT_EQ(r.goldBefore, before - spent);
      // Every Nth level's completed window offers the shop instead, and pays no level reward.
      const bool shopLayout = r.won && number % shipped.shop.eachNthLevel == 0;
      EXPECT_EQ(r.goldAfter, r.goldBefore + (shopLayout ? 0 : r.levelReward) + (r.chest ? r.chestReward : 0))
          << "what was claimed";
      before = r.goldAfter;
      won += r.won;
      bonuses += r.bonus && r.won;
      chests += r.chest;
    }
    EXPECT_GT(won, 6) << "the autopilot wins most levels";
    EXPECT_GE(bonuses, 1);
    EXPECT_GE(chests, 1);
    EXPECT_GE(owned, 1u) << "a look unlocked once the gold was there";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(played[static_cast<size_t>(i)].won) << "the starting templates are won";
    // The starting templates in order, then the random ones.
    EXPECT_EQ(played[0].templateName, "meadow");
    EXPECT_EQ(played[1].templateName, "orchard");
    EXPECT_EQ(played[2].templateName, "ridge");

    // Standing at level 13's main menu; switches off and a few gems before quitting.
    EXPECT_EQ(game.Flow().CurrentLevel, 13);
    auto& menu = *haulhold::MainMenu::Instance();
    EXPECT_EQ(menu.levelText->text, "13");
    haulhold::CurrencyController::Instance()->IncreaseGems(7);
    haulhold::CurrencyController::Instance()->SaveGems();
    game.Tap(*menu.settingsButton);
    auto& settings = *haulhold::SettingsWindow::Instance();
    ASSERT_TRUE(game.Shown(settings));
    game.Tap(*settings.soundsButton);
    game.Tap(*settings.vibroButton);
    game.Tap(*settings.closeButton);
    ASSERT_TRUE(game.Shown(menu));
    place = haulhold::LevelsGenerator::Instance()->currentLevelsIndex;
    theme = haulhold::ColorsController::Instance()->currentThemeIndex;
    gold = played.back().goldAfter;
    EXPECT_EQ(theme, won % 5) << "one theme step per won level";
    game.h.Step(2);
    game.h.scene().Quit();
  }

  Game game(Config(folder.Path()), {});
  EXPECT_EQ(game.Flow().CurrentLevel, 13);
  EXPECT_EQ(haulhold::MainMenu::Instance()->levelText->text, "13");
  EXPECT_EQ(haulhold::LevelsGenerator::Instance()->currentLevelsIndex, place);
  EXPECT_EQ(haulhold::LevelsGenerator::Instance()->CurrentLevel()->gameObject().Name(),
            "Level " + game.Session().templateNames[static_cast<size_t>(place)]);
  EXPECT_EQ(haulhold::ColorsController::Instance()->currentThemeIndex, theme);
  // The whole theme shows: the sky's and the fog's colours and the art's own (the grass).
  const haulhold::ArtTheme& art = haulhold::ArtThemes()[static_cast<size_t>(theme)];
  EXPECT_EQ(game.h.scene().Module<engine::RenderSettings>().fogColor, art.fogColor);
  EXPECT_EQ(game.Grass(), art.grassColor);
  EXPECT_EQ(haulhold::CurrencyController::Instance()->GoldAmount(), gold);
  EXPECT_EQ(haulhold::CurrencyController::Instance()->GemsAmount(), 7u);
  EXPECT_EQ(static_cast<uint64_t>(haulhold::ShopUnlocks::Instance()->OwnedCount()), owned) << "the looks kept";
  EXPECT_FALSE(haulhold::SoundManager::Instance()->IsSoundEnabled);
  EXPECT_FALSE(haulhold::VibrationController::Instance()->IsVibroEnabled);
  EXPECT_EQ(haulhold::SettingsWindow::Instance()->soundsButton->FirstSprite(),
            haulhold::SettingsWindow::Instance()->soundsOff);
}


// The first minute of level 1 from a fresh folder, played by the autopilot with its
// person's reaction and touch: the character moves within 1 s of the tap to play, picks
// its first item within 3 s and buys its first building within 30 s; the drag hint shows
// from the start until the first drag, and not after it.
TEST(GameScene, TheFirstMinuteOfTheFirstLevel) {
  for (uint64_t seed : {1u, 7u, 23u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    hh_test::TempFolder folder;
    Game game(Config(folder.Path(), seed), {true, 1});
    ASSERT_TRUE(game.h.StepUntil([&] { return game.Flow().IsOnLevel; }, 16 * 20)) << "the tap to play";
    const double began = game.h.scene().time().time;
    auto* hint = game.h.scene().FindObjectOfType<haulhold::DragHint>(true);
    ASSERT_NE(hint, nullptr);
    haulhold::Character& player = *haulhold::PlayerController::Inctance()->Player();
    const engine::Vector3 start = player.transform().Position();
    const int carried = player.ResourcesModule().backpack->CurrentItemsCount();
    std::vector<std::pair<const haulhold::Building*, int>> ours;
    for (const auto& b : haulhold::LevelsGenerator::Instance()->CurrentLevel()->Buildings())
      if (b && std::find(b->fractions.begin(), b->fractions.end(), player.fractions.front()) != b->fractions.end())
        ours.emplace_back(b.Get(), b->CurrentLevelNumber());
    ASSERT_FALSE(ours.empty());

    double moved = -1, picked = -1, bought = -1;
    bool shownBeforeDrag = true, hiddenAfterDrag = true, dragged = false;
    while (game.h.scene().time().time - began < 60 && bought < 0) {
      game.h.Step();
      const double t = game.h.scene().time().time - began;
      if (moved < 0 && engine::Vector3::Distance(player.transform().Position(), start) > 0.1f) moved = t;
      if (picked < 0 && player.ResourcesModule().backpack->CurrentItemsCount() > carried) picked = t;
      for (const auto& [b, level] : ours)
        if (bought < 0 && b->CurrentLevelNumber() > level) bought = t;
      dragged = dragged || hint->Dragged();
      if (!dragged) shownBeforeDrag = shownBeforeDrag && hint->IsShown();
      if (dragged) hiddenAfterDrag = hiddenAfterDrag && !hint->IsShown();
    }
    EXPECT_GE(moved, 0);
    EXPECT_LE(moved, 1.0) << "the character moves within a second of the tap";
    EXPECT_GE(picked, 0);
    EXPECT_LE(picked, 3.0) << "its first item within three seconds";
    EXPECT_GE(bought, 0);
    EXPECT_LE(bought, 30.0) << "its first building within thirty seconds";
    EXPECT_TRUE(dragged);
    EXPECT_TRUE(shownBeforeDrag) << "the hint until the first drag";
    EXPECT_TRUE(hiddenAfterDrag) << "and not after it";
    RecordProperty("first_minute_s" + std::to_string(seed),
                   engine::Format("moved {0:F2}, picked {1:F2}, bought {2:F2}", moved, picked, bought));
    std::printf("seed %llu: moved %.2f s, first item %.2f s, first building %.2f s after the tap\n",
                static_cast<unsigned long long>(seed), moved, picked, bought);
  }
}

}  // namespace
