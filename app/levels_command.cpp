/*
 * Checks data files by loading them with the loaders from scene/level_loader.h and printing what
 * came of it, so a file is good exactly when its loader accepts it. A bad file does not stop the
 * run, except a game.json that is needed for its catalogue.
 */
#include "app/levels_command.h"

#include <cstdio>
#include <set>
#include <string>
#include <system_error>

#include "scene/level_loader.h"

namespace haulhold::app {

namespace {

// Paths inside the working directory read relative, as a maker would type them.
std::string Shown(const std::filesystem::path& file) {
  // With an error code current_path does not throw; on failure the path is shown as given.
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec || !file.is_absolute()) return file.string();
  std::filesystem::path relative = file.lexically_relative(here);
  // From /a/b, /a/b/c.json shows as c.json, but /a/x.json would start with ".." and stays whole.
  if (relative.empty() || *relative.begin() == "..") return file.string();
  return relative.string();
}

// One file's line; true when it is good.
template <class T>
bool Report(const std::filesystem::path& file, const Loaded<T>& loaded) {
  if (loaded) {
    std::printf("ok  %s\n", Shown(file).c_str());
    return true;
  }
  DataError error = loaded.error;
  error.file = Shown(file);
  std::printf("%s\n", error.Line().c_str());
  return false;
}

bool CheckFile(const std::filesystem::path& file) {
  if (file.filename() == "game.json") return Report(file, LoadGameSettings(file));
  return Report(file, LoadLevel(file));
}

}  // namespace

std::filesystem::path AssetsFolder(const Options& options) {
  if (options.assetsDir) return *options.assetsDir;
  return HH_ASSETS_DIR;
}

int RunLevelsCommand(const Options& options) {
  bool good = true;
  if (!options.levels.files.empty()) {
    // CheckFile stands left of && so that it still runs, and prints its line, after an earlier
    // file has failed.
    for (const auto& file : options.levels.files) good = CheckFile(file) && good;
    return good ? 0 : 1;
  }
  std::filesystem::path assets = AssetsFolder(options);
  std::filesystem::path gameFile = assets / "game.json";
  Loaded<GameSettings> settings = LoadGameSettings(gameFile);
  if (!Report(gameFile, settings)) return 1;
  // A name listed twice, or in both lists, is checked and printed once.
  std::set<std::string> checked;
  for (const auto* names : {&settings.data->catalogue.starting, &settings.data->catalogue.random})
    for (const std::string& name : *names)
      if (checked.insert(name).second) good = CheckFile(assets / "levels" / name) && good;
  return good ? 0 : 1;
}

}  // namespace haulhold::app
