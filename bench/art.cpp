// The art's start-up cost. BM_Sprite is one picture of the distance-field sprite maker;
// BM_MenuOfSprites all thirteen, a menu's worth (goal: a few milliseconds).
// BM_WindowPicture is one picture of the windows' (interface_sprites.h).
// BM_ArtLibrary_Open is a fresh library as a scene first asks for it; BM_ArtLibrary_All
// makes every asset it has; BM_SandboxBuild builds the sandbox scene (its art included)
// and runs its first frame headless, the game's start without the process.
// BM_MusicTrack synthesises one of the music player's tracks, what a sound device costs
// the start-up per track (goal: well under 20 ms each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "art/art_library.h"
#include "art/interface_sprites.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/platform/headless/driver.h"
#include "scene/sandbox.h"

namespace {

using Type = haulhold::CurrencyType;
using Make = std::shared_ptr<const engine::Sprite> (*)();

std::shared_ptr<const engine::Sprite> Wood() { return haulhold::MakeCurrencySprite(Type::Wood); }
std::shared_ptr<const engine::Sprite> Stone() { return haulhold::MakeCurrencySprite(Type::Stone); }
std::shared_ptr<const engine::Sprite> Brick() { return haulhold::MakeCurrencySprite(Type::Brick); }

const std::vector<std::pair<const char*, Make>>& Pictures() {
  static const std::vector<std::pair<const char*, Make>> all = {
      {"ring", haulhold::MakeRingSprite},    {"coin", haulhold::MakeCoinSprite},
      {"gem", haulhold::MakeGemSprite},      {"icon_wood", Wood},
      {"icon_stone", Stone},                 {"icon_brick", Brick},
      {"button", haulhold::MakeButtonSprite}, {"button_round", haulhold::MakeRoundButtonSprite},
      {"pill", haulhold::MakePillSprite},    {"knob", haulhold::MakeKnobSprite},
      {"panel", haulhold::MakePanelSprite},  {"puff", haulhold::MakePuffSprite},
      {"shadow", haulhold::MakeShadowSprite}};
  return all;
}

std::shared_ptr<const engine::Sprite> ToggleOn() { return haulhold::MakeToggleSprite(true); }
std::shared_ptr<const engine::Sprite> SoundOn() { return haulhold::MakeSoundIconSprite(true); }
std::shared_ptr<const engine::Sprite> VibrationOn() { return haulhold::MakeVibrationIconSprite(true); }
std::shared_ptr<const engine::Sprite> Star() { return haulhold::MakeStarSprite(true); }
std::shared_ptr<const engine::Sprite> ChestClosed() { return haulhold::MakeChestSprite(false); }

const std::vector<std::pair<const char*, Make>>& WindowPictures() {
  static const std::vector<std::pair<const char*, Make>> all = {
      {"window_panel", haulhold::MakeWindowPanelSprite},
      {"ribbon", haulhold::MakeRibbonSprite},
      {"button_primary", haulhold::MakePrimaryButtonSprite},
      {"button_close", haulhold::MakeCloseButtonSprite},
      {"toggle_on", ToggleOn},
      {"icon_sound_on", SoundOn},
      {"icon_vibration_on", VibrationOn},
      {"star", Star},
      {"chest_closed", ChestClosed},
      {"hand_tap", haulhold::MakeTapHandSprite},
      {"coin_pile", haulhold::MakeCoinPileSprite}};
  return all;
}

void BM_WindowPicture(benchmark::State& state) {
  const auto& [name, make] = WindowPictures()[static_cast<size_t>(state.range(0))];
  state.SetLabel(name);
  for (auto _ : state) benchmark::DoNotOptimize(make());
}

void BM_Sprite(benchmark::State& state) {
  const auto& [name, make] = Pictures()[static_cast<size_t>(state.range(0))];
  state.SetLabel(name);
  for (auto _ : state) benchmark::DoNotOptimize(make());
}

void BM_MenuOfSprites(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& [name, make] : Pictures()) benchmark::DoNotOptimize(make());
}

void BM_ArtLibrary_Open(benchmark::State& state) {
  for (auto _ : state) {
    engine::Scene scene;
    benchmark::DoNotOptimize(&haulhold::ArtLibrary::Of(scene));
  }
}

void BM_ArtLibrary_All(benchmark::State& state) {
  for (auto _ : state) {
    engine::Scene scene;
    auto& art = haulhold::ArtLibrary::Of(scene);
    benchmark::DoNotOptimize(art.MeshNames());
    benchmark::DoNotOptimize(art.SpriteNames());
    benchmark::DoNotOptimize(art.MaterialNames());
    for (const std::string& name : art.ClipNames()) benchmark::DoNotOptimize(art.GetClip(name)->Data().data());
  }
}

void BM_MusicTrack(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  state.SetLabel(haulhold::MusicTracks()[static_cast<size_t>(index)].name);
  for (auto _ : state) benchmark::DoNotOptimize(haulhold::SynthesizeMusicTrack(index)->Data().data());
}

void BM_SandboxBuild(benchmark::State& state) {
  for (auto _ : state) {
    engine::headless::DriverConfig config;
    config.deltaTime = 1.0 / 60.0;
    engine::headless::Driver driver(config);
    haulhold::BuildSandbox(driver.scene(), {200, true, 0});
    driver.Step();
  }
}

// The machine is shared: with --benchmark_repetitions the least of the runs shows what
// the code costs, beside the median.
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_Sprite)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_WindowPicture)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_MenuOfSprites)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_ArtLibrary_Open)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_ArtLibrary_All)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_MusicTrack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_SandboxBuild)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);

}  // namespace

BENCHMARK_MAIN();
