#pragma once
// The command line of the haulhold executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace haulhold::app {

// The game's folder under the user's data folder (without --data-dir).
inline constexpr std::string_view kDataFolderName = "haulhold";

// `save show`, `save set KEY TYPE VALUE`, `save reset`.
struct SaveCommand {
  enum class Action { None, Show, Set, Reset } action = Action::None;
  std::string key;
  std::string type;  // "int", "uint64", "bool" or "float"
  std::variant<int32_t, uint64_t, bool, float> value;
};

// `levels check [FILE...]`.
struct LevelsCommand {
  enum class Action { None, Check } action = Action::None;
  std::vector<std::filesystem::path> files;  // none: game.json and every template its catalogue names
};

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool verbose = false;
  bool autoplay = false;  // the game plays itself
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;  // --assets; else the source tree's assets/
  std::optional<uint64_t> seed;
  int frames = -1;  // -1: run until the game ends
  int playLevels = 0;  // --levels N: play N levels, then stop at the next one's main menu (0: not asked)
  int width = 540, height = 960;  // the window
  bool fullscreen = false;
  std::optional<std::filesystem::path> screenshot;  // after the last frame, a PNG here; then exit
  bool stats = false;  // per-frame draw calls, triangles and build time
  std::string scene;   // a scene of the catalogue by name (empty: the game)
  bool sandbox = false;  // --sandbox: the same as --scene sandbox
  std::vector<std::string> command;  // words such as "save show"
  SaveCommand save;
  LevelsCommand levels;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace haulhold::app
