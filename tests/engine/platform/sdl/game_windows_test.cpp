// The whole game in a real window, at phone size and in a landscape desktop window:
// the main menu, the settings, the HUD in play, the completed window, the chest shut
// and open, and the game-over window, each drawn with its panel where it belongs.
// With HH_SCREENSHOTS set to a folder, each is also written there as a PNG to look at.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/settings_window.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/storage/storage_module.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/level_controller.h"
#include "scene/autopilot.h"
#include "scene/game_scene.h"
#include "scene/level_loader.h"
#include "tests/engine/platform/sdl/window_fixture.h"
#include "tests/support/assets.h"
#include "tests/support/temp_folder.h"
#include "ui/chest.h"
#include "ui/hud.h"
#include "ui/hyper_casual_button.h"
#include "ui/main_menu.h"
#include "ui/result_windows.h"

namespace window_test {
namespace {

class GameWindows : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    engine::sdl::DriverConfig config;
    std::tie(config.width, config.height) = GetParam();
    config.openAudio = false;
    // Frames of a tenth of a second: the windows' waits and animations in few draws.
    config.fixedDeltaTime = 1.0 / 10;
    std::string error;
    driver = engine::sdl::Driver::Open(config, &error);
    ASSERT_NE(driver, nullptr) << "no window: " << error;
    scene().AddModule<engine::Storage>(folder.Path());
    auto game = haulhold::LoadGameData(hh_test::Assets());
    ASSERT_TRUE(game) << game.error.Line();
    ASSERT_TRUE(haulhold::BuildGameScene(scene(), *game.data, {}, error)) << error;
  }

  engine::Scene& scene() { return driver->scene(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) driver->Step();
  }
  bool StepUntil(const std::function<bool()>& done, int frames = 100) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      driver->Step();
    }
    return done();
  }
  static bool Shown(const haulhold::UIWindow* w) { return w && w->IsOpen() && w->canvasGroup->alpha >= 1; }
  void Tap(const haulhold::HyperCasualButton& button) {
    engine::Vector2 at = button.baseRect->ScreenRect().center();
    scene().Module<engine::Input>().TouchDown(0, at);
    Step();
    scene().Module<engine::Input>().TouchUp(0, at);
    Step();
  }
  // The frame as it shows, saved when asked to; and the window's panel drawn in the
  // panel's colour (white) in the margin along its left side, where nothing sits on it.
  void Shoot(const std::string& name, const haulhold::UIWindow* window) {
    engine::gl::Pixels p = driver->StepAndCapture();
    if (const char* dir = std::getenv("HH_SCREENSHOTS")) {
      auto [w, h] = GetParam();
      std::filesystem::path file = std::filesystem::path(dir) / (name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
      std::filesystem::create_directories(file.parent_path());
      EXPECT_TRUE(engine::gl::WritePng(p, file)) << file;
    }
    if (!window) return;
    engine::Transform* panel = window->transform().Find("Panel");
    if (!panel) return;
    engine::Rect r = engine::RectTransform::Of(panel->gameObject()).ScreenRect();
    // Screen rectangles count from the bottom, pixels from the top.
    const int x0 = static_cast<int>(r.x + r.width * 0.03f), x1 = static_cast<int>(r.x + r.width * 0.07f);
    const int y0 = p.height - static_cast<int>(r.y + r.height * 0.6f), y1 = p.height - static_cast<int>(r.y + r.height * 0.4f);
    auto bright = [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; };
    const int area = (x1 - x0) * (y1 - y0);
    EXPECT_GT(Count(p, x0, y0, x1, y1, bright), area * 9 / 10) << name << ": the panel's margin";
  }

  hh_test::TempFolder folder;
  std::unique_ptr<engine::sdl::Driver> driver;
};

TEST_P(GameWindows, EveryWindowOfTheGameLoopShows) {
  Step();
  auto* menu = haulhold::MainMenu::Instance();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Shown(menu); }));
  Step(5);
  Shoot("main_menu", nullptr);

  Tap(*menu->settingsButton);
  auto* settings = haulhold::SettingsWindow::Instance();
  ASSERT_TRUE(StepUntil([&] { return Shown(settings); }));
  Shoot("settings", settings);
  Tap(*settings->closeButton);
  ASSERT_TRUE(StepUntil([&] { return Shown(menu); }));

  // Some of the level played, so the HUD counts what the character carries.
  Tap(*menu->tapToPlayButton);
  engine::GameObject& pilot = scene().CreateObject("Autopilot");
  pilot.AddComponent<haulhold::Autopilot>();
  Step(30);
  Shoot("hud", nullptr);

  // A win on a chest level; the autopilot lifts its finger as the level ends, and goes.
  auto* flow = haulhold::LevelController::Instance();
  flow->CurrentLevel = 5;
  flow->CompleteLevel();
  Step();
  scene().Destroy(pilot);
  auto* completed = haulhold::CompletedWindow::Instance();
  ASSERT_TRUE(StepUntil([&] { return Shown(completed); }));
  Step(10);  // the stars come in
  Shoot("completed", completed);
  Tap(*completed->claimButton);
  auto* chest = haulhold::ChestWindow::Instance();
  ASSERT_TRUE(StepUntil([&] { return Shown(chest); }));
  Shoot("chest", chest);
  Tap(*chest->openButton);
  ASSERT_TRUE(StepUntil([&] { return chest->claimButton->gameObject().ActiveSelf(); }));
  Step(2);
  Shoot("chest_open", chest);
  Tap(*chest->claimButton);
  ASSERT_TRUE(StepUntil([&] { return Shown(menu); }));

  Tap(*menu->tapToPlayButton);
  Step(5);
  flow->LooseLevel();
  auto* gameOver = haulhold::GameOverWindow::Instance();
  ASSERT_TRUE(StepUntil([&] { return Shown(gameOver); }));
  Shoot("game_over", gameOver);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameWindows,
                         ::testing::Values(std::pair{540, 960}, std::pair{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace window_test
