#pragma once
// The folder where the game keeps its files between runs.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
 public:
  // `override` (the --data-dir argument) when given, else $XDG_DATA_HOME/`appFolder` when
  // that is an absolute path, else $HOME/.local/share/`appFolder`. The app names its folder.
  static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& override,
                                       std::string_view appFolder);

  explicit DataFolder(std::filesystem::path path);

  const std::filesystem::path& Path() const { return path_; }
  // The file `name` directly inside the folder. Names come from outside (save slots,
  // building ids), so anything that could reach another folder — a separator, ".",
  // "..", an empty name, a NUL — gives nullopt and a warning.
  std::optional<std::filesystem::path> File(std::string_view name) const;
  // Creates the folder and its parents if needed; false with a message otherwise.
  bool Ensure(std::string* error = nullptr) const;

 private:
  std::filesystem::path path_;
};

}  // namespace engine
