#pragma once
// `haulhold levels check [FILE...]`: the level files from the command line, for the
// game's makers. And where the app finds its assets.
#include <filesystem>

#include "app/command_line.h"

namespace haulhold::app {

// --assets, else the source tree's assets/ (compiled in), so the game runs from any
// working directory.
std::filesystem::path AssetsFolder(const Options& options);

// Checks game.json and every template its catalogue names (or the named files: one
// called game.json as the settings, any other as a template), printing one line per
// file: "ok  FILE" or the error. Returns 0 when all are good, 1 otherwise.
int RunLevelsCommand(const Options& options);

}  // namespace haulhold::app
