// Engine overhead per frame: what a frame costs with many components, routines or
// tweens that do (almost) nothing themselves. Goals on one core: 10,000 components
// <= 50 us, 1,000 routines <= 30 us, 1,000 tweens <= 50 us per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless/driver.h"
#include "engine/tween/tweens.h"

namespace {

class Ticker : public engine::Component {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

// Owns routines; has no per-frame callbacks of its own.
class Owner : public engine::Component {};

engine::Routine EveryFrame() {
  for (;;) co_await engine::NextFrame();
}

void Warm(engine::headless::Driver& driver) {
  for (int i = 0; i < 3; ++i) driver.Step();
}

void BM_EmptyFrame(benchmark::State& state) {
  engine::headless::Driver driver;
  Warm(driver);
  for (auto _ : state) driver.Step();
}

void BM_ComponentsFrame(benchmark::State& state) {
  engine::headless::Driver driver;
  for (int64_t i = 0; i < state.range(0); ++i) driver.scene().CreateObject().AddComponent<Ticker>();
  Warm(driver);
  for (auto _ : state) driver.Step();
  state.counters["per_component_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same with the scene order changing every frame (an object moved in front of
// its siblings), which ranks the scene afresh.
void BM_ComponentsFrameReordered(benchmark::State& state) {
  engine::headless::Driver driver;
  std::vector<engine::Transform*> objects;
  for (int64_t i = 0; i < state.range(0); ++i) {
    engine::GameObject& o = driver.scene().CreateObject();
    o.AddComponent<Ticker>();
    objects.push_back(&o.transform());
  }
  Warm(driver);
  size_t next = 0;
  for (auto _ : state) {
    objects[next]->SetAsFirstSibling();
    next = (next + 7919) % objects.size();
    driver.Step();
  }
  state.counters["per_component_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RoutinesFrame(benchmark::State& state) {
  engine::headless::Driver driver;
  Owner& owner = driver.scene().CreateObject().AddComponent<Owner>();
  Warm(driver);  // the owner starts and leaves the per-frame lists
  for (int64_t i = 0; i < state.range(0); ++i) owner.StartRoutine(EveryFrame());
  Warm(driver);
  for (auto _ : state) driver.Step();
  state.counters["per_routine_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweensFrame(benchmark::State& state) {
  engine::headless::Driver driver;
  engine::Tweens& tweens = driver.scene().Module<engine::Tweens>();
  for (int64_t i = 0; i < state.range(0); ++i) {
    engine::Transform& t = driver.scene().CreateObject().transform();
    tweens.LocalMove(t, {1, 2, 3}, 1).SetLoops(-1);
  }
  Warm(driver);
  for (auto _ : state) driver.Step();
  state.counters["per_tween_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComponentsFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComponentsFrameReordered)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweensFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
