#pragma once
// The save handler of the game: one binary file per save file, directly in the
// persistent data folder, holding the dictionary in the .NET binary format.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "save/kovo_file_save_handler.h"

namespace engine {
class FileWriter;
}

namespace Halvory::Kovo {

class LocalSaveHandler : public IKovoFileSaveHandler {
 public:
  // Far above any real save (a few hundred bytes): a larger file is refused unread.
  static constexpr uint64_t kMaxFileBytes = 8 << 20;

  // Editable mode leaves the file alone: commits write nothing, pulls read nothing.
  explicit LocalSaveHandler(bool isSaveEditable, std::optional<std::string> fileNamePrefix = std::nullopt);

  SaveHandlerPullResult LastPullResult() const override { return lastPullResult_; }
  // Test switch: every pull reports failure and delivers no data.
  bool DebugTempFailToLoad() const { return debugTempFailToLoad_; }
  void SetDebugTempFailToLoad(bool fail) { debugTempFailToLoad_ = fail; }

  // Encodes the dictionary here; when the environment has a writer the bytes go to it
  // and a failure comes back later through TakeWriteFailure, else they are written at
  // once as SaveBinaryFile does.
  void Commit(const KovoData& data, const std::string& fileName) override;
  // A missing file is a successful pull without data. A file that exists but cannot
  // be read (or is over kMaxFileBytes) is moved aside (one warning names both files)
  // and answers as a failed pull without data, so the game starts from its defaults
  // and the next commit cannot overwrite the player's only copy.
  void Pull(const std::string& fileName, PullCallback callback) override;
  // These three first wait for the writes handed over, so they see the newest file.
  void Exists(const std::string& fileName, std::function<void(bool)> callback) override;
  // Deletes a regular file only (through a symbolic link, the file it leads to).
  void Delete(const std::string& fileName, std::function<void(bool)> callback) override;

  // The reason the latest background write failed, if one failed since the last call.
  std::optional<std::string> TakeWriteFailure();
  // A write handed over is not settled yet.
  bool WritesPending() const;
  // Returns once every write handed over is settled.
  void WaitForWrites();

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
  // The path, unless it is a file that must not be overwritten.
  std::filesystem::path WritablePath(const std::string& fileName) const;
  // The pull's outcome; `data` stays empty unless a file was read.
  bool ReadForPull(const std::string& fileName, std::optional<KovoData>& data);

  // A file handed to the writer: for which folder and name, how many of its failures
  // were told already, whether its folder is made.
  struct Handed {
    std::string folder;
    std::string name;
    std::filesystem::path path;
    uint64_t failuresSeen = 0;
    bool folderMade = false;
  };
  Handed& HandedFor(engine::FileWriter& writer, const std::string& fileName);

  bool isEditable_;
  std::string fileNamePrefix_;
  SaveHandlerPullResult lastPullResult_{false};
  bool debugTempFailToLoad_ = false;
  // Unreadable files that could not be moved aside: never overwritten.
  std::set<std::string> keptUnreadable_;
  std::vector<Handed> handed_;
};

}  // namespace Halvory::Kovo
