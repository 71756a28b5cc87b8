// haulhold: the game's executable.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/save_commands.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/headless/driver.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/storage_module.h"

namespace {

// SIGINT and SIGTERM end the run normally: the loop stops and the scene quits, so
// its components (the save library's quit commit among them) hear it.
std::atomic<bool> stopRequested{false};
void RequestStop(int) { stopRequested = true; }

int RunHeadless(const haulhold::app::Options& options) {
  engine::headless::DriverConfig config;
  config.deltaTime = 1.0 / 60.0;
  config.scene.seed = options.seed.value_or(0);
  engine::headless::Driver driver(config);
  driver.scene().AddModule<engine::Storage>(engine::DataFolder::Resolve(options.dataDir));
  int frames = options.frames > 0 ? options.frames : 600;
  auto begin = std::chrono::steady_clock::now();
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  int run = 0;
  while (run < frames && !stopRequested) {
    driver.Step();
    ++run;
  }
  frames = run;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("%s\n", engine::Format("Ran {0} frames ({1:F} s of game time) in {2:F3} s; {3} objects.", frames,
                                     driver.scene().time().time, seconds, driver.scene().ObjectCount())
                          .c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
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
  if (options.verbose) engine::Log::SetTerminalLevel(engine::LogLevel::Debug);
  if (options.save.action != haulhold::app::SaveCommand::Action::None) return haulhold::app::RunSaveCommand(options);
  if (!options.headless) engine::Log::Info("The game window comes with the desktop build; running headless.");
  return RunHeadless(options);
}
