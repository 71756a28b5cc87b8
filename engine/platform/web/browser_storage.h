#pragma once
// The data folder kept in the browser's IndexedDB (Emscripten's IDBFS). The files live
// in memory while the page runs; Mount loads what IndexedDB holds before anything reads
// the folder, and Sync copies the folder back after each write. Without IndexedDB
// (private mode, storage denied) the folder stays in memory: the game runs, and its
// progress goes with the page.
#include <filesystem>
#include <string>

#include "engine/storage/file_writer.h"

namespace engine::web {

class BrowserStorage {
 public:
  // Called once the folder is loaded: `persisted` false (with the browser's reason in
  // `error`) when IndexedDB could not be opened.
  using Ready = void (*)(void* context, bool persisted, const std::string& error);
  // Mounts IndexedDB at `folder` (created if needed) and loads it; `ready` runs from the
  // browser's event loop.
  static void Mount(const std::filesystem::path& folder, Ready ready, void* context);
  // Copies the folder to IndexedDB. It runs in the background; calls made meanwhile
  // become one more copy after it. Nothing without IndexedDB.
  static void Sync();
  // Copies completed since the page loaded (the tests wait on it).
  static int Stored();
};

// Writes inline (the page has no threads), then has the folder synced to IndexedDB.
class SyncingFileWriter final : public FileWriter {
 public:
  void Write(const std::filesystem::path& file, std::string bytes) override;
  FileStatus Status(const std::filesystem::path& file) const override { return inner_.Status(file); }
  void Drain() override {}

 private:
  InlineFileWriter inner_;
};

}  // namespace engine::web
