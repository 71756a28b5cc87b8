// A level in play, headless: the simulation's cost per frame for the shipped templates
// (the player on autopilot, the bots, the items) and for a stress template (64 bots,
// 40 buildings, 2,000 or 20,000 items), and the cost of spawning a level (the copy, its
// navigation mesh, its buildings' start). Goals on one core: a shipped level's median
// frame <= 50 us; the stress template's <= 1 ms, growing with what moves rather than
// with the items lying still; a spawn <= 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/headless/driver.h"
#include "engine/render/render_world.h"
#include "game/flow/levels_generator.h"
#include "scene/level_builder.h"
#include "scene/level_loader.h"
#include "scene/level_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path Assets() {
  const char* source = std::getenv("HH_SOURCE_DIR");
  return source ? std::filesystem::path(source) / "assets" : std::filesystem::path(HH_BENCH_ASSETS);
}

const haulhold::GameData& Game() {
  static const haulhold::GameData game = [] {
    auto loaded = haulhold::LoadGameData(Assets());
    if (!loaded) std::abort();
    return *loaded.data;
  }();
  return game;
}

// 64 bots of eight teams round eight towers, 32 houses, and `items` items lying about.
haulhold::LevelData Stress(int items) {
  haulhold::LevelData level;
  level.name = "stress";
  level.island = {160, 160, 20, 0, 1, {}, {}};
  level.spawn = {{0, -6}, 0};
  const float ring = 55;
  for (int team = 0; team < 8; ++team) {
    float a = static_cast<float>(team) * 45 * 3.14159265f / 180;
    haulhold::GroundPoint centre{ring * std::cos(a), ring * std::sin(a)};
    std::string name = std::string(haulhold::FractionName(team));
    haulhold::BuildingData tower;
    tower.id = "stress-tower-" + name;
    tower.kind = haulhold::BuildingData::Kind::Tower;
    tower.look = haulhold::BuildingData::Look::Tower;
    tower.fractions = {team};
    tower.position = centre;
    tower.isOpenOnStart = true;
    tower.levels = {{{{haulhold::CurrencyType::Wood, 30}}}, {{{haulhold::CurrencyType::Wood, 30}}}, {{{haulhold::CurrencyType::Stone, 30}}}, {}};
    tower.towerLevels = {0.2f, 0.2f, 0.3f, 0.4f};
    tower.areaScale = 60;
    level.buildings.push_back(tower);
    for (int h = 0; h < 4; ++h) {
      haulhold::BuildingData house;
      house.id = "stress-house-" + name + "-" + std::to_string(h);
      house.fractions = {team};
      float b = a + (static_cast<float>(h) - 1.5f) * 0.12f;
      house.position = {(ring + 12) * std::cos(b), (ring + 12) * std::sin(b)};
      house.levels = {{{{haulhold::CurrencyType::Wood, 8}}}, {{{haulhold::CurrencyType::Stone, 8}}}, {}};
      level.buildings.push_back(house);
    }
    for (int k = 0; k < 8; ++k) {
      haulhold::BotData bot;
      bot.fraction = team;
      bot.tower = tower.id;
      float b = a + (static_cast<float>(k) - 3.5f) * 0.05f;
      bot.position = {(ring - 6) * std::cos(b), (ring - 6) * std::sin(b)};
      bot.backpack = {2, 5, 1};
      level.bots.push_back(bot);
    }
  }
  for (int left = items, rule = 0; left > 0; ++rule) {
    haulhold::ScatterRule r;
    r.count = std::min(left, 2000);
    r.center = {0, 0};
    r.radius = 75;
    r.seed = static_cast<uint32_t>(100 + rule);
    left -= r.count;
    level.items.scatter.push_back(r);
  }
  return level;
}

struct Run {
  explicit Run(const haulhold::LevelData& level, bool autopilot = true) {
    engine::headless::DriverConfig config;
    config.deltaTime = 1.0 / 60;
    driver = std::make_unique<engine::headless::Driver>(config);
    haulhold::GameData game{Game().settings, {level}, {}};
    std::string error;
    haulhold::LevelSceneOptions options{level.name, autopilot};
    if (!haulhold::BuildLevelScene(driver->scene(), game, options, error)) std::abort();
    for (int i = 0; i < 120; ++i) driver->Step();  // the level under way
  }
  bool Over() const { return haulhold::LevelSession::Instance()->Finished().has_value(); }
  std::unique_ptr<engine::headless::Driver> driver;
};

void Report(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}

// Frames of a level in play; a level that ends is set up again, off the clock.
void Frames(benchmark::State& state, const haulhold::LevelData& level) {
  auto run = std::make_unique<Run>(level);
  std::vector<double> micros;
  for (auto _ : state) {
    if (run->Over()) {
      state.PauseTiming();
      run.reset();  // one scene at a time: the game's statics belong to the live one
      run = std::make_unique<Run>(level);
      state.ResumeTiming();
    }
    auto begin = Clock::now();
    run->driver->Step();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
  }
  Report(state, micros);
  state.counters["batches"] = run->driver->scene().Module<engine::RenderWorld>().Stats().batches;
}

void BM_ShippedLevelFrame(benchmark::State& state) {
  const auto& game = Game();
  std::vector<const haulhold::LevelData*> all;
  for (const auto& l : game.starting) all.push_back(&l);
  for (const auto& l : game.random) all.push_back(&l);
  const haulhold::LevelData& level = *all[static_cast<size_t>(state.range(0)) % all.size()];
  state.SetLabel(level.name);
  Frames(state, level);
}

void BM_StressFrame(benchmark::State& state) {
  static const haulhold::LevelData small = Stress(2000), large = Stress(20000);
  Frames(state, state.range(0) == 2000 ? small : large);
}

// One spawn of a template into a running scene: the copy with its look, the
// navigation mesh, the buildings' start with the towers' first claims.
void BM_SpawnLevel(benchmark::State& state) {
  const haulhold::LevelData& level = state.range(0) < 0 ? Stress(20000) : Game().starting[static_cast<size_t>(state.range(0))];
  Run run(level, false);
  auto* generator = haulhold::LevelsGenerator::Instance();
  std::vector<double> micros;
  for (auto _ : state) {
    auto begin = Clock::now();
    generator->SpawnCurrentLevel();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
    state.PauseTiming();
    run.driver->Step();  // the old level goes at the end of the frame
    state.ResumeTiming();
  }
  Report(state, micros);
  state.SetLabel(level.name);
}

BENCHMARK(BM_ShippedLevelFrame)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StressFrame)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpawnLevel)->Arg(0)->Arg(1)->Arg(2)->Arg(-1)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
