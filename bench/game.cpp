// The game scene between levels, headless, on a data folder of its own: the main
// menu's frame as the baseline; a frame with a window animating in or out (the main
// menu and the settings window taking turns, so one is always on its way); and a frame
// that saves every key of the game's save (level, catalogue place, theme, gold, gems,
// both switches) through the controllers' own calls, so that each frame commits the
// last one's saves: its cost above the baseline is the commit's share of the main
// thread (the file itself is written on the storage's writer thread). BM_WindowFrame
// is the main menu still (0) and a window animating (1) drawn through GL (SDL's
// offscreen driver without a display), timed as the CPU's build of the frame without
// the swap; its "step_ms" counter is the whole step. Goals: an animating window and a
// commit per frame each well under a millisecond of the main thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/settings_window.h"
#include "audio/sound_manager.h"
#include "engine/platform/headless/driver.h"
#include "engine/platform/sdl/driver.h"
#include "engine/storage/storage_module.h"
#include "game/buildings/currency_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/levels_generator.h"
#include "presentation/colors_controller.h"
#include "save/kovo.h"
#include "scene/game_scene.h"
#include "scene/level_loader.h"
#include "ui/main_menu.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path Assets() {
  const char* source = std::getenv("HH_SOURCE_DIR");
  return source ? std::filesystem::path(source) / "assets" : std::filesystem::path(HH_BENCH_ASSETS);
}

std::filesystem::path FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "hh-bench-game-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void Build(engine::Scene& scene, const std::filesystem::path& folder) {
  scene.AddModule<engine::Storage>(folder);
  auto game = haulhold::LoadGameData(Assets());
  std::string error;
  if (!game || !haulhold::BuildGameScene(scene, *game.data, {}, error)) std::abort();
}

// Every animTime frames the main menu and the settings window swap: one always opens
// while the other closes.
void TakeTurns(int frame) {
  auto* menu = haulhold::MainMenu::Instance();
  auto* settings = haulhold::SettingsWindow::Instance();
  const int turn = static_cast<int>(menu->animTime * 60);
  if (frame % turn != 0) return;
  if (frame / turn % 2)
    settings->OpenAnimated();
  else
    menu->OpenAnimated();
}

struct Game {
  Game() : folder(FreshFolder()) {
    engine::headless::DriverConfig config;
    config.deltaTime = 1.0 / 60;
    driver = std::make_unique<engine::headless::Driver>(config);
    Build(driver->scene(), folder);
    for (int i = 0; i < 60; ++i) driver->Step();  // past the first frames, whose saves wait
  }
  ~Game() {
    driver.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  double TimedStep() {
    auto begin = Clock::now();
    driver->Step();
    return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
  }
  std::filesystem::path folder;
  std::unique_ptr<engine::headless::Driver> driver;
};

void Report(benchmark::State& state, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}

void BM_MainMenuFrame(benchmark::State& state) {
  Game game;
  std::vector<double> micros;
  for (auto _ : state) micros.push_back(game.TimedStep());
  Report(state, micros);
}

void BM_WindowAnimatingFrame(benchmark::State& state) {
  Game game;
  std::vector<double> micros;
  int frame = 0;
  for (auto _ : state) {
    TakeTurns(frame++);
    micros.push_back(game.TimedStep());
  }
  Report(state, micros);
}

void BM_WindowFrame(benchmark::State& state) {
  engine::sdl::DriverConfig config;
  config.openAudio = false;
  config.developerViews = false;
  config.allowOffscreen = true;
  config.fixedDeltaTime = 1.0 / 60;
  std::string error;
  auto driver = engine::sdl::Driver::Open(config, &error);
  if (!driver) return state.SkipWithError(("no GL context: " + error).c_str());
  const std::filesystem::path folder = FreshFolder();
  Build(driver->scene(), folder);
  for (int i = 0; i < 60; ++i) driver->Step();
  const bool animating = state.range(0) == 1;
  double stepMs = 0;
  int frame = 0;
  for (auto _ : state) {
    if (animating) TakeTurns(frame++);
    driver->Step();
    const engine::sdl::FrameTiming& t = driver->LastFrame();
    state.SetIterationTime(t.draw.BuildMilliseconds() / 1000.0);
    stepMs += t.stepMilliseconds;
  }
  state.counters["step_ms"] = benchmark::Counter(stepMs, benchmark::Counter::kAvgIterations);
  state.counters["draw_calls"] = driver->LastFrame().draw.drawCalls;
  driver.reset();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

void BM_SaveEveryKeyFrame(benchmark::State& state) {
  Game game;
  auto* flow = haulhold::LevelController::Instance();
  auto* generator = haulhold::LevelsGenerator::Instance();
  auto* colors = haulhold::ColorsController::Instance();
  auto* wallet = haulhold::CurrencyController::Instance();
  auto* sound = haulhold::SoundManager::Instance();
  std::vector<double> micros;
  for (auto _ : state) {
    auto begin = Clock::now();
    flow->SaveLevel();
    generator->SaveCurrentLevelIndex();
    colors->SaveColorIndex();
    wallet->SaveGold();
    wallet->SaveGems();
    Halvory::Kovo::Kovo::Save("isSoundEnabled", sound->IsSoundEnabled);
    Halvory::Kovo::Kovo::Save("isVibroEnabled", true);
    game.driver->Step();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
  }
  Report(state, micros);
}

BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowAnimatingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveEveryKeyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(180);

}  // namespace

BENCHMARK_MAIN();
