#pragma once
// Reads assets/game.json and the level templates into plain structs
// (game_settings.h, level_data.h).
//
// Contract. A read gives the whole data or one error, never part of it, and never
// throws or crashes on any input. The error names the file, the JSON pointer of the
// field and what was expected, as one line:
//   assets/levels/meadow.json: /buildings/2/levels/0/price/wood: expected a non-negative integer, got -3
// Text that is no JSON names the line and column instead; unknown and repeated
// fields are errors; files over kMaxDataFileBytes are refused before they are read.
//
// Cost. Linear in the file, plus placing the scattered items (at most 32 draws each,
// each tested against the level's buildings and obstacles).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "scene/game_settings.h"
#include "scene/level_data.h"

namespace haulhold {

inline constexpr std::uintmax_t kMaxDataFileBytes = 1024 * 1024;

struct DataError {
  std::string file;
  std::string pointer;  // "" for the whole file
  std::string message;
  // "file: pointer: message" on one line (control characters escaped).
  std::string Line() const;
};

template <class T>
struct Loaded {
  std::optional<T> data;
  DataError error;  // when there is no data
  explicit operator bool() const { return data.has_value(); }
};

// From text; `file` names it in errors, and a template's name is its stem.
Loaded<GameSettings> ReadGameSettings(std::string_view text, const std::string& file);
Loaded<LevelData> ReadLevel(std::string_view text, const std::string& file);

// From files.
Loaded<GameSettings> LoadGameSettings(const std::filesystem::path& file);
Loaded<LevelData> LoadLevel(const std::filesystem::path& file);
// `assets`/game.json and every template its catalogue names, from `assets`/levels/.
Loaded<GameData> LoadGameData(const std::filesystem::path& assets);

// The text of a data file, or an error: it cannot be read, is no regular file, or is
// larger than kMaxDataFileBytes.
Loaded<std::string> ReadDataFile(const std::filesystem::path& file);

}  // namespace haulhold
