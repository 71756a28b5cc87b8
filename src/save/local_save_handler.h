#pragma once
// The save handler of the game: one binary file per save file, directly in the
// persistent data folder, holding the dictionary in the .NET binary format.
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "save/kovo_file_save_handler.h"

namespace Halvory::Kovo {

class LocalSaveHandler : public IKovoFileSaveHandler {
 public:
  // Editable mode leaves the file alone: commits write nothing, pulls read nothing.
  explicit LocalSaveHandler(bool isSaveEditable, std::optional<std::string> fileNamePrefix = std::nullopt);

  SaveHandlerPullResult LastPullResult() const override { return lastPullResult_; }
  // Test switch: every pull reports failure and delivers no data.
  bool DebugTempFailToLoad() const { return debugTempFailToLoad_; }
  void SetDebugTempFailToLoad(bool fail) { debugTempFailToLoad_ = fail; }

  void Commit(const KovoData& data, const std::string& fileName) override;
  // A missing file is a successful pull without data. A file that exists but cannot
  // be read is moved aside (one warning names both files) and answers as a failed
  // pull without data, so the game starts from its defaults and the next commit
  // cannot overwrite the player's only copy.
  void Pull(const std::string& fileName, PullCallback callback) override;
  void Exists(const std::string& fileName, std::function<void(bool)> callback) override;
  void Delete(const std::string& fileName, std::function<void(bool)> callback) override;

  // Replaces the file atomically: after a crash at any moment it holds the old
  // dictionary or the new one. Failures raise SaveFileException.
  void SaveBinaryFile(const KovoData& data, const std::string& fileName);
  // The dictionary in the file, or none when there is no file; a file that cannot be
  // read or decoded raises UnreadableSaveFileException.
  std::optional<KovoData> LoadBinaryFile(const std::string& fileName);

  // The data folder, then the prefix and the name; none without a data folder or
  // for a name that would leave the folder.
  std::optional<std::filesystem::path> FilePath(const std::string& fileName) const;

 private:
  std::filesystem::path RequirePath(const std::string& fileName) const;
  // The pull's outcome; `data` stays empty unless a file was read.
  bool ReadForPull(const std::string& fileName, std::optional<KovoData>& data);

  bool isEditable_;
  std::string fileNamePrefix_;
  SaveHandlerPullResult lastPullResult_{false};
  bool debugTempFailToLoad_ = false;
  // Unreadable files that could not be moved aside: never overwritten.
  std::set<std::string> keptUnreadable_;
};

}  // namespace Halvory::Kovo
