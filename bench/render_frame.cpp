// The renderer's frame in the item load test (a log and an outline ring per item, each
// with its own material values). Goals: the same number of draw calls for 200 and for
// 20,000 items, at most 64, and at most 2 ms of CPU building the frame for 20,000.
//
// The packing benchmarks are the engine's own work without GL. BM_PackAll groups and
// packs every renderer afresh (a scene's first frame). BM_PackChanges is a frame after
// that: the batches brought up to date, and only what changed packed again — `moving`
// items moved (as a carried stack and the items flying to it are) and a tenth of that
// recoloured through their own materials. BM_DrawFrame is a whole frame through GL
// (SDL's offscreen driver where there is no display), timed without the buffer swap;
// its "driver_ms" counter is the time spent inside the draw calls, which on Mesa's
// software rasteriser holds the vertex work a GPU would do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/scene_catalog.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/headless/driver.h"
#include "engine/platform/sdl/driver.h"
#include "engine/render/gl/internal/instance_batcher.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"

namespace {

std::vector<engine::Transform*> ItemsOf(engine::Scene& scene) {
  std::vector<engine::Transform*> items;
  for (engine::Transform* t : scene.RootObjects())
    if (t->gameObject().Name() == "Item") items.push_back(t);
  return items;
}

// Moves the first `moving` items a little (the frame number picks where) and recolours a
// tenth of them.
void Disturb(const std::vector<engine::Transform*>& items, int moving, int frame) {
  for (int i = 0; i < moving && i < static_cast<int>(items.size()); ++i) {
    engine::Transform& t = *items[static_cast<size_t>(i)];
    t.SetLocalPosition(t.LocalPosition() + engine::Vector3(0, (frame % 2) ? 0.01f : -0.01f, 0));
    if (i % 10 == 0)
      t.gameObject().GetComponent<engine::MeshRenderer>()->GetMaterial().SetColor(
          "_Color", engine::Color(0.5f, 0.4f, (frame % 10) / 10.0f));
  }
}

void BM_PackAll(benchmark::State& state) {
  engine::headless::Driver driver;
  haulhold::scenes::BuildItems(driver.scene(), static_cast<int>(state.range(0)));
  driver.Step();
  auto& world = driver.scene().Module<engine::RenderWorld>();
  std::vector<engine::gl::MaterialKind> kinds = engine::gl::BuiltInKinds();
  size_t runs = 0;
  for (auto _ : state) {
    engine::gl::InstanceBatcher batcher(kinds);
    batcher.Build(world);
    benchmark::DoNotOptimize(batcher.PackedInstances());
    runs = batcher.Runs().size();
  }
  state.counters["draws"] = static_cast<double>(runs);
  state.counters["renderers"] = static_cast<double>(world.Renderers().size());
}
BENCHMARK(BM_PackAll)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_PackChanges(benchmark::State& state) {
  engine::headless::Driver driver;
  haulhold::scenes::BuildItems(driver.scene(), static_cast<int>(state.range(0)));
  driver.Step();
  auto items = ItemsOf(driver.scene());
  auto& world = driver.scene().Module<engine::RenderWorld>();
  std::vector<engine::gl::MaterialKind> kinds = engine::gl::BuiltInKinds();
  engine::gl::InstanceBatcher batcher(kinds);
  batcher.Build(world);
  int frame = 0;
  double packed = 0;
  for (auto _ : state) {
    Disturb(items, static_cast<int>(state.range(1)), ++frame);
    auto begin = std::chrono::steady_clock::now();
    batcher.Build(world);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    packed += static_cast<double>(batcher.PackedInstances());
  }
  state.counters["draws"] = static_cast<double>(batcher.Runs().size());
  state.counters["packed"] = benchmark::Counter(packed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PackChanges)
    ->Args({200, 0})
    ->Args({20000, 0})
    ->Args({20000, 150})
    ->Args({20000, 2000})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_DrawFrame(benchmark::State& state) {
  engine::sdl::DriverConfig config;
  config.openAudio = false;
  config.developerViews = false;
  config.allowOffscreen = true;
  config.fixedDeltaTime = 1.0 / 60.0;
  std::string error;
  auto driver = engine::sdl::Driver::Open(config, &error);
  if (!driver) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  haulhold::scenes::BuildItems(driver->scene(), static_cast<int>(state.range(0)));
  auto items = ItemsOf(driver->scene());
  for (int i = 0; i < 5; ++i) driver->Step();
  double driverMs = 0;
  int frame = 0;
  for (auto _ : state) {
    Disturb(items, static_cast<int>(state.range(1)), ++frame);
    driver->Step();
    const engine::sdl::FrameTiming& t = driver->LastFrame();
    state.SetIterationTime(t.draw.BuildMilliseconds() / 1000.0);
    driverMs += t.draw.drawCallMilliseconds;
  }
  const engine::gl::FrameStats& last = driver->LastFrame().draw;
  state.counters["draw_calls"] = last.drawCalls;
  state.counters["triangles"] = static_cast<double>(last.triangles);
  state.counters["driver_ms"] = benchmark::Counter(driverMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawFrame)
    ->Args({200, 0})
    ->Args({20000, 0})
    ->Args({20000, 150})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace
BENCHMARK_MAIN();
