/*
 * Works out where the game's data folder lies, creates it on request and turns outside names into
 * paths directly inside it. Resolve is static and only computes a path, which the caller hands to
 * the constructor. File and Ensure then work on that stored path, and File does not check that the
 * folder exists.
 */
#include "engine/storage/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// An unset, an empty and a relative value all count as not given.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path p(value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

std::filesystem::path HomeFolder() {
  if (auto home = AbsoluteEnv("HOME")) return *home;
  // No usable $HOME (a bare service environment): ask the user database.
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr && *pw->pw_dir == '/')
    return pw->pw_dir;
  return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& override,
                                         std::string_view appFolder) {
  // The override is taken as it stands, without `appFolder`; with XDG_DATA_HOME=/srv/data and
  // "demo" the result is /srv/data/demo.
  if (override) return *override;
  if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) return *xdg / appFolder;
  return HomeFolder() / ".local" / "share" / appFolder;
}

DataFolder::DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

std::optional<std::filesystem::path> DataFolder::File(std::string_view name) const {
  // The explicit length 3 keeps the NUL in the search set, which a plain literal would end at.
  bool escapes = name.empty() || name == "." || name == ".." ||
                 name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
  if (escapes) {
    Log::Warning(Format("Refused the file name '{0}': it is not a plain name inside '{1}'.", name, path_.string()));
    return std::nullopt;
  }
  return path_ / std::filesystem::path(std::string(name));
}

bool DataFolder::Ensure(std::string* error) const {
  std::error_code ec;
  std::filesystem::create_directories(path_, ec);
  if (!ec && std::filesystem::is_directory(path_, ec)) return true;
  if (error != nullptr) {
    std::string reason = ec ? ec.message() : "a file of that name is in the way";
    *error = Format("Cannot create the data folder '{0}': {1}", path_.string(), reason);
  }
  return false;
}

}  // namespace engine
