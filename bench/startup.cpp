// The game's start as a whole process: each repetition runs the executable afresh on
// the sandbox scene and times it from the spawn to the "frame 0:" line that --stats
// prints once the first frame is done (headless: stepped; window: swapped). Its whole run, to its exit after
// that frame, is the "process_ms" counter. Run with repetitions and read the min and
// median:
//
//   build/release/bench/bench_startup --benchmark_repetitions=15
//
// The window runs need a display (xvfb-run -a does); without one they are skipped. The
// "no_shader_cache" run keeps Mesa from its on-disk cache of compiled shaders, which is
// what a machine's very first start meets. Goals: headless <= 50 ms, window <= 300 ms.
// BM_Start_Headless_Game and BM_Start_Window_Game are the default scene, the game, to
// the main menu's first frame (the save pulled, the first level spawned with its
// navigation mesh, every window built); BM_Start_Headless_Level one level on its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double firstFrameMs = -1;  // none: the line never came
  double processMs = 0;
  int status = -1;
};

Run Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment) {
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("hh-bench-start-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  std::vector<std::string> all = {HH_GAME, "--data-dir", data.string(), "--stats", "--frames", "1"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env(extraEnvironment);
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2];
  Run run;
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  Clock::time_point begin = Clock::now();
  int spawned = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned == 0) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<size_t>(n));
      if (run.firstFrameMs < 0 && text.find("frame 0:") != std::string::npos)
        run.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    }
    waitpid(pid, &run.status, 0);
    run.processMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
  }
  close(out[0]);
  std::filesystem::remove_all(data);
  return run;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  double process = 0;
  for (auto _ : state) {
    Run run = Start(args, env);
    if (run.firstFrameMs < 0 || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
      state.SkipWithError("the game did not reach its first frame and exit cleanly");
      return;
    }
    state.SetIterationTime(run.firstFrameMs / 1000);
    process += run.processMs;
  }
  state.counters["process_ms"] = benchmark::Counter(process / static_cast<double>(state.iterations()));
}

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

void BM_Start_Headless(benchmark::State& state) { Measure(state, {"--headless", "--scene", "sandbox"}, {}); }

void BM_Start_Headless_Level(benchmark::State& state) { Measure(state, {"--headless", "--scene", "level"}, {}); }

void BM_Start_Headless_Game(benchmark::State& state) { Measure(state, {"--headless"}, {}); }

void BM_Start_Window_Game(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no display (run under xvfb-run -a)");
  Measure(state, {}, {"SDL_AUDIODRIVER=dummy"});
}

void BM_Start_Window(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no display (run under xvfb-run -a)");
  Measure(state, {"--scene", "sandbox"}, {"SDL_AUDIODRIVER=dummy"});
}

void BM_Start_Window_NoShaderCache(benchmark::State& state) {
  if (!HasDisplay()) return state.SkipWithError("no display (run under xvfb-run -a)");
  Measure(state, {"--scene", "sandbox"}, {"SDL_AUDIODRIVER=dummy", "MESA_SHADER_CACHE_DISABLE=true"});
}

double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

BENCHMARK(BM_Start_Headless)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_Start_Headless_Level)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least);
BENCHMARK(BM_Start_Headless_Game)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least);
BENCHMARK(BM_Start_Window_Game)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least);
BENCHMARK(BM_Start_Window)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_Start_Window_NoShaderCache)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least);

BENCHMARK_MAIN();
