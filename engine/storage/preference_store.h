#pragma once
// Text values by key, kept in memory and saved as one JSON object file.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/file_writer.h"

namespace engine {

class PreferenceStore {
 public:
  using Values = std::map<std::string, std::string, std::less<>>;

  // Loads `file`. A missing file is an empty store. A file that cannot be read or is not
  // a JSON object of strings, or is larger than kMaxFileBytes, is moved aside under a
  // new name (one warning names both) and the store starts empty, so the next Save
  // writes a fresh file. With a writer, Save hands the file to it instead of writing
  // on the caller's thread.
  explicit PreferenceStore(std::filesystem::path file, FileWriter* writer = nullptr);

  // Far above what the game keeps here; a larger file is not read at all.
  static constexpr uint64_t kMaxFileBytes = 8 << 20;

  const std::filesystem::path& FilePath() const { return file_; }

  bool HasKey(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // In sorted order.
  std::vector<std::string> Keys() const;

  // Writes the file atomically, keys sorted. False, with one warning, on failure.
  // With a writer: hands the file over and returns true; a write that failed in the
  // background gets its warning at the next Save or Flush.
  bool Save();
  // Returns once the last Save is on disk; false, with one warning, if it failed.
  bool Flush();

  // The reader of the file's bytes, which are all untrusted: the values of a JSON object
  // whose every value is a string, or nullopt with the reason in `error`.
  static std::optional<Values> Parse(std::string_view text, std::string* error = nullptr);
  // The file's text for `values`.
  static std::string Serialize(const Values& values);

 private:
  void Load();
  // One warning if background writes failed since the last look.
  void ReportFailedWrites();

  std::filesystem::path file_;
  Values values_;
  FileWriter* writer_;
  uint64_t failuresSeen_ = 0;
};

}  // namespace engine
