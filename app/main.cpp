// haulhold: the game's executable.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <limits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/balance_command.h"
#include "app/command_line.h"
#include "app/frame_report.h"
#include "app/levels_command.h"
#include "app/save_commands.h"
#include "app/startup_report.h"
#include "app/scenes/scene_catalog.h"
#include "art/art_library.h"
#include "scene/game_session.h"
#include "scene/level_scene.h"
#include "scene/sandbox_runner.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/headless/driver.h"
#include "engine/platform/sdl/driver.h"
#include "engine/render/render_world.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/storage_module.h"
#include "engine/text/font_family.h"
#include "engine/text/font_text_measurer.h"
#include "engine/ui/ui_module.h"

namespace {

using haulhold::app::Options;

// SIGINT and SIGTERM end a headless run normally: the loop stops and the scene quits,
// so its components (the save library's quit commit among them) hear it. The window
// gets them as SDL's quit event.
std::atomic<bool> stopRequested{false};
void RequestStop(int) { stopRequested = true; }

// What every run puts in its scene: the save folder, then the chosen scene.
bool BuildScene(engine::Scene& scene, const Options& options) {
  scene.AddModule<engine::Storage>(engine::DataFolder::Resolve(options.dataDir, haulhold::app::kDataFolderName));
  std::string choice = options.scene.empty() ? std::string(haulhold::scenes::kDefaultScene) : options.scene;
  std::string_view argument;
  const haulhold::scenes::SceneEntry* entry = haulhold::scenes::Find(choice, argument);
  if (!entry) {
    std::fprintf(stderr, "haulhold: --scene: there is no scene '%s'. The scenes:\n%s", choice.c_str(),
                 haulhold::scenes::List().c_str());
    return false;
  }
  haulhold::scenes::SceneRequest request{argument, options.autoplay, haulhold::app::AssetsFolder(options),
                                         options.playLevels};
  std::string error;
  if (entry->build(scene, request, error)) return true;
  std::fprintf(stderr, "haulhold: --scene %s: %s\n", choice.c_str(), error.c_str());
  return false;
}

bool IsGame(const Options& options) { return options.scene.empty() || options.scene == "game"; }

bool ReportsStartup(const Options& options) { return options.stats || options.verbose; }

// The scene's build, with what making its art took.
void LapSceneBuild(haulhold::app::StartupReport& startup, engine::Scene& scene) {
  std::string art;
  if (const auto* library = scene.FindModule<haulhold::ArtLibrary>()) {
    haulhold::ArtLibrary::Cost made = library->Made();
    art = engine::Format("of which the art: {0} recipes, {1:F1} ms", made.recipes, made.milliseconds);
  }
  startup.Lap("scene build", art);
}

// A level played to its end stops the run; the line says how it ended.
const haulhold::LevelSession* Session() { return haulhold::LevelSession::Instance(); }
bool LevelOver() { return Session() && Session()->Finished().has_value(); }

// The game: its levels as they are left, one line each, and when the asked-for run is over.
const haulhold::GameSession* Game() { return haulhold::GameSession::Instance(); }

struct LevelLines {
  size_t printed = 0;
  void PrintNew() {
    if (!Game()) return;
    const auto& played = Game()->Played();
    for (; printed < played.size(); ++printed) {
      std::printf("%s\n", haulhold::GameSession::Line(played[printed]).c_str());
      std::fflush(stdout);
    }
  }
};

// A game played by the autopilot that has stopped moving on: one line, and the run ends.
bool ReportStuck(const Options& options) {
  if (!Game() || !options.autoplay) return false;
  std::string waiting = Game()->Stuck();
  if (waiting.empty()) return false;
  std::fprintf(stderr, "haulhold: stuck: %.0f minutes of game time waiting for %s; stopping after %zu of %d levels.\n",
               Game()->stuckAfter / 60, waiting.c_str(), Game()->Played().size(), Game()->levelsToPlay);
  return true;
}

void PrintSummary(int frames, const engine::Scene& scene, double seconds) {
  std::string line = engine::Format("Ran {0} frames ({1:F} s of game time) in {2:F3} s; {3} objects.", frames,
                                    scene.time().time, seconds, scene.ObjectCount());
  if (auto* runner = haulhold::SandboxRunner::Instance())
    line += engine::Format(" The character stacked {0} items.", runner->Picked());
  std::printf("%s\n", line.c_str());
  if (LevelOver()) std::printf("%s\n", Session()->ResultLine().c_str());
  if (Game() && (!Game()->Played().empty() || Game()->levelsToPlay > 0))
    std::printf("%s\n", Game()->Summary().c_str());
}

int RunHeadless(const Options& options, haulhold::app::StartupReport& startup) {
  engine::headless::DriverConfig config;
  config.deltaTime = 1.0 / 60.0;
  config.scene.seed = options.seed.value_or(0);
  // Before the scene is built, which can take a while: a stop asked for meanwhile
  // still ends the run normally.
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  engine::headless::Driver driver(config);
  startup.Lap("headless scene");
  // Real glyphs where the font is installed, so layouts match the window's.
  if (auto fonts = engine::FontFamily::LoadDejaVuSans(); fonts.IsLoaded())
    driver.scene().Module<engine::UiModule>().SetTextMeasurer(std::make_shared<engine::FontTextMeasurer>(fonts));
  startup.Lap("fonts");
  // The game played by itself plays one level unless told how many.
  const bool playsLevels = IsGame(options) && options.autoplay;
  Options asked = options;
  if (playsLevels && asked.playLevels == 0) asked.playLevels = 1;
  if (!BuildScene(driver.scene(), asked)) return 2;
  LapSceneBuild(startup, driver.scene());
  // A level runs to its end (twenty minutes of game time at most), the game played by
  // itself until its levels are played (or it is stuck); other scenes, and the game's
  // main menu with nobody to tap it, ten seconds.
  const bool untilTheEnd = options.frames <= 0;
  int frames = !untilTheEnd  ? options.frames
               : playsLevels ? std::numeric_limits<int>::max()
               : IsGame(options) ? 600
                                 : 60 * 60 * 20;
  if (playsLevels && untilTheEnd)
    engine::Log::Info(engine::Format("Headless: {0} level{1} to play, each given 20 minutes of game time; SIGINT or "
                                     "SIGTERM ends the run.",
                                     asked.playLevels, asked.playLevels == 1 ? "" : "s"));
  else
    engine::Log::Info(engine::Format("Headless: at most {0} frames; SIGINT or SIGTERM ends the run.", frames));
  haulhold::app::FrameReport report;
  LevelLines lines;
  bool stuck = false;
  auto begin = std::chrono::steady_clock::now();
  int run = 0;
  for (int i = 0; i < frames && !stopRequested && !LevelOver(); ++i, ++run) {
    if (untilTheEnd && i >= 600 && !Session() && !playsLevels) break;
    if (playsLevels && Game() && Game()->Done()) break;
    if ((stuck = ReportStuck(options))) break;
    auto stepBegin = std::chrono::steady_clock::now();
    driver.Step();
    if (i == 0) startup.Lap("first frame");
    if (options.stats) {
      haulhold::app::FrameLine line;
      line.frame = i;
      line.stepMilliseconds =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepBegin).count();
      // No drawing here: what the window would draw, as instanced batches.
      line.drawCalls = driver.scene().Module<engine::RenderWorld>().Stats().batches;
      report.Add(line, false);
    }
    if (i == 0 && ReportsStartup(options)) startup.Print();
    lines.PrintNew();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  if (options.stats) report.PrintSummary(false);
  PrintSummary(run, driver.scene(), seconds);
  if (stuck) return 1;
  if (playsLevels && Game() && !Game()->Done() && !stopRequested) {
    std::fprintf(stderr, "haulhold: stopped after %d frames with %zu of %d levels played.\n", run,
                 Game()->Played().size(), Game()->levelsToPlay);
    return 1;
  }
  return 0;
}

// The window's own steps, each shader program under its step.
void AddWindowSteps(haulhold::app::StartupReport& startup, const engine::sdl::Driver& driver) {
  for (const engine::sdl::StartupStep& step : driver.StartupSteps()) {
    startup.Add(step.name, step.milliseconds);
    if (step.name != "shader programs") continue;
    for (const engine::gl::ProgramTiming& p : driver.ProgramTimings())
      startup.Note(engine::Format("{0}: {1:F1} ms (compile {2:F1}, link {3:F1}, check {4:F1})", p.name,
                                  p.Milliseconds(), p.compileMilliseconds, p.linkMilliseconds,
                                  p.checkMilliseconds));
  }
  startup.Lap("the rest of opening the window");
}

void LapFirstFrame(haulhold::app::StartupReport& startup, const engine::sdl::FrameTiming& t) {
  startup.Skip(t.waitMilliseconds);
  startup.Lap("first frame",
              engine::Format("scene step {0:F1} ms; drawing the scene {1:F1} ms, of which inside GL draw calls {2:F1} "
                             "ms; the developer views {3:F1} ms; swap {4:F1} ms",
                             t.stepMilliseconds - t.buildMilliseconds, t.draw.cpuMilliseconds,
                             t.draw.drawCallMilliseconds, t.buildMilliseconds - t.draw.cpuMilliseconds,
                             t.swapMilliseconds));
}

int RunWindow(const Options& options, haulhold::app::StartupReport& startup) {
  engine::sdl::DriverConfig config;
  config.title = "Haulhold";
  config.width = options.width;
  config.height = options.height;
  config.fullscreen = options.fullscreen;
  config.scene.seed = options.seed.value_or(0);
  if (options.screenshot) {
    // A screenshot repeats exactly and needs no window on screen.
    config.fixedDeltaTime = 1.0 / 60.0;
    config.allowOffscreen = true;
    config.openAudio = false;
  }
  std::string error;
  auto driver = engine::sdl::Driver::Open(config, &error);
  if (!driver) {
    if (options.screenshot) {
      std::fprintf(stderr, "haulhold: no screenshot: %s.\n", error.c_str());
      return 1;
    }
    std::printf("No window (%s): running headless, the game playing itself.\n", error.c_str());
    Options headless = options;
    headless.autoplay = true;
    startup.Lap("looking for a window");
    return RunHeadless(headless, startup);
  }
  AddWindowSteps(startup, *driver);
  if (!BuildScene(driver->scene(), options)) return 2;
  LapSceneBuild(startup, driver->scene());

  haulhold::app::FrameReport report;
  bool stuck = false;
  auto begin = std::chrono::steady_clock::now();
  if (options.screenshot) {
    int frames = std::max(options.frames, 1);
    for (int i = 0; i + 1 < frames; ++i) {
      driver->Step();
      if (i == 0) LapFirstFrame(startup, driver->LastFrame());
    }
    engine::gl::Pixels pixels = driver->StepAndCapture();
    if (frames == 1) LapFirstFrame(startup, driver->LastFrame());
    if (ReportsStartup(options)) startup.Print();
    if (!engine::gl::WritePng(pixels, *options.screenshot)) return 1;
    std::printf("Wrote a %d x %d screenshot to %s.\n", pixels.width, pixels.height,
                options.screenshot->string().c_str());
  } else {
    double overAt = -1;
    LevelLines lines;
    driver->Run(options.frames, [&](const engine::sdl::FrameTiming& t) {
      bool first = driver->FramesRun() == 1;
      if (first) LapFirstFrame(startup, t);
      if (first && ReportsStartup(options)) startup.Print();
      lines.PrintNew();
      if (ReportStuck(options)) {
        stuck = true;
        driver->RequestQuit();
      }
      // A level's end (or the last of the levels asked for) shows for two seconds, then
      // the window closes.
      const bool over = LevelOver() || (Game() && Game()->Done());
      if (over && overAt < 0) overAt = driver->scene().time().realtimeSinceStartup;
      if (overAt >= 0 && driver->scene().time().realtimeSinceStartup - overAt > 2) driver->RequestQuit();
      if (!options.stats) return;
      haulhold::app::FrameLine line;
      line.frame = driver->FramesRun() - 1;
      line.drawCalls = t.draw.drawCalls;
      line.triangles = t.draw.triangles;
      line.instances = t.draw.instances;
      line.buildMilliseconds = t.draw.BuildMilliseconds();
      line.drawCallMilliseconds = t.draw.drawCallMilliseconds;
      line.frameMilliseconds = t.buildMilliseconds;
      line.stepMilliseconds = t.stepMilliseconds;
      line.swapMilliseconds = t.swapMilliseconds;
      report.Add(line, true);
    });
    if (options.stats) report.PrintSummary(true);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  PrintSummary(driver->FramesRun(), driver->scene(), seconds);
  return stuck ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  haulhold::app::StartupReport startup;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "balance") return haulhold::app::RunBalanceCommand({args.begin() + 1, args.end()});
  haulhold::app::ParseResult parsed = haulhold::app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "haulhold: %s\n\n%s", parsed.error.c_str(), haulhold::app::Usage().c_str());
    return 2;
  }
  const haulhold::app::Options& options = parsed.options;
  if (options.help) {
    std::printf("%s", haulhold::app::Usage().c_str());
    return 0;
  }
  if (options.version) {
    std::printf("haulhold %s\n", HH_VERSION);
    return 0;
  }
  if (options.scene == "list") {
    std::printf("%s", haulhold::scenes::List().c_str());
    return 0;
  }
  if (options.scene == "level:list") {
    std::printf("%s", haulhold::scenes::ListLevels(haulhold::app::AssetsFolder(options)).c_str());
    return 0;
  }
  if (options.verbose) engine::Log::SetTerminalLevel(engine::LogLevel::Debug);
  if (options.save.action != haulhold::app::SaveCommand::Action::None) return haulhold::app::RunSaveCommand(options);
  if (options.levels.action != haulhold::app::LevelsCommand::Action::None)
    return haulhold::app::RunLevelsCommand(options);
  if (options.headless && options.screenshot) {
    std::fprintf(stderr, "haulhold: --screenshot needs the window, not --headless.\n");
    return 2;
  }
  // One game per data folder, or each would overwrite the other's saves. Held until
  // the run has ended and its last writes are on disk.
  bool refused = false;
  std::optional<engine::FolderLock> lock =
      haulhold::app::LockForGame(engine::DataFolder::Resolve(options.dataDir, haulhold::app::kDataFolderName), &refused);
  if (refused) return 1;
  startup.Lap("command line and the data folder's lock");
  return options.headless ? RunHeadless(options, startup) : RunWindow(options, startup);
}
