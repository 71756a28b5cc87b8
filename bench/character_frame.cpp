// The sandbox's frame, headless, with the character standing still (nothing on screen
// changing) and with the character steered round a circle by a finger on the joystick.
// Goals on one core: the still frame costs next to nothing (no layout, no search, no
// query the last frame already made); the moving frame half of the 24 us it took.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/headless/driver.h"
#include "scene/sandbox.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<engine::headless::Driver> Sandbox() {
  engine::headless::DriverConfig config;
  config.deltaTime = 1.0 / 60;
  auto driver = std::make_unique<engine::headless::Driver>(config);
  haulhold::BuildSandbox(driver->scene());
  for (int i = 0; i < 120; ++i) driver->Step();  // settled: the start's tweens are over
  return driver;
}

void Report(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["min_us"] = micros.front();
}

void BM_IdleFrame(benchmark::State& state) {
  auto driver = Sandbox();
  std::vector<double> micros;
  for (auto _ : state) {
    auto begin = Clock::now();
    driver->Step();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
  }
  Report(state, micros);
}

// A finger held on the screen, its drag turning once every four seconds: the character
// runs round and round, turning as it goes (and stacks what it runs over).
void BM_MovingFrame(benchmark::State& state) {
  auto driver = Sandbox();
  engine::Input& input = driver->scene().Module<engine::Input>();
  const engine::Screen& screen = driver->scene().screen();
  const engine::Vector2 centre{screen.width / 2.0f, screen.height / 3.0f};
  input.TouchDown(0, centre);
  driver->Step();
  std::vector<double> micros;
  int frame = 0;
  for (auto _ : state) {
    float a = static_cast<float>(frame++) * 6.2831853f / 240;
    input.TouchMove(0, centre + engine::Vector2{std::cos(a), std::sin(a)} * 150.0f);
    auto begin = Clock::now();
    driver->Step();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
  }
  input.TouchUp(0, centre);
  Report(state, micros);
}

BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
