// The renderer's frame in the item load test (a log and an outline ring per item, each
// with its own material values). Goals: the same number of draw calls for 200 and for
// 20,000 items, at most 64, and at most 2 ms of CPU building the frame for 20,000.
//
// BM_PackInstances is the engine's own work without GL: grouping every renderer into
// instanced draws and packing their matrices and values. BM_DrawFrame is a whole frame
// through GL (SDL's offscreen driver where there is no display), timed without the
// buffer swap; its "driver_ms" counter is the time spent inside the draw calls, which on
// Mesa's software rasteriser holds the vertex work a GPU would do.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/scenes/scene_catalog.h"
#include "engine/platform/headless/driver.h"
#include "engine/platform/sdl/driver.h"
#include "engine/render/gl/instance_batcher.h"
#include "engine/render/render_world.h"

namespace {

void BM_PackInstances(benchmark::State& state) {
  engine::headless::Driver driver;
  haulhold::scenes::BuildItems(driver.scene(), static_cast<int>(state.range(0)));
  driver.Step();
  const auto& renderers = driver.scene().Module<engine::RenderWorld>().Renderers();
  std::vector<engine::gl::MaterialKind> kinds = engine::gl::BuiltInKinds();
  engine::gl::InstanceBatcher batcher(kinds);
  for (auto _ : state) {
    batcher.Build(renderers);
    benchmark::DoNotOptimize(batcher.TotalFloats());
  }
  state.counters["draws"] = static_cast<double>(batcher.Runs().size());
  state.counters["renderers"] = static_cast<double>(renderers.size());
}
BENCHMARK(BM_PackInstances)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond);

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
  for (int i = 0; i < 5; ++i) driver->Step();
  double driverMs = 0;
  for (auto _ : state) {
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
BENCHMARK(BM_DrawFrame)->Arg(200)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
BENCHMARK_MAIN();
