#pragma once
// The static entry point of the save library: typed values by key in registered
// save files, one deferred commit per frame, and the default save's pulled event.
// File indexes are 0-based into KovoFiles(); -1 (the default everywhere) is the
// default file. Save numbers are 1-based.
//
// All of its state lives in engine::SceneStatic values, so it is reset when a scene
// is torn down. It reads the frame number, the real clock and the data folder
// through the KovoEnvironment that KovoInitializer installs (see
// kovo_environment.h).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "save/kovo_environment.h"
#include "save/kovo_file.h"

namespace Halvory::Kovo {

// Picks the Load overload without a default: Load<int>("k", FileIndex(0)).
struct FileIndex {
  explicit constexpr FileIndex(int index) : value(index) {}
  int value;
};

class Kovo {
 public:
  Kovo() = delete;

  // Registers the files in order, then sets the default save number.
  static void Initialize(int defaultSaveNumber, std::vector<std::shared_ptr<KovoFile>> files);
  static void RegisterKovoFile(std::shared_ptr<KovoFile> saveFileData);

  static int DefaultSaveNumber();
  // 0 or less logs an error and changes nothing; past the registered files is an
  // out-of-range failure.
  static void SetDefaultSaveNumber(int value);

  static engine::Event<>& OnDefaultSavePulled();
  // The default file's OnPulled listener.
  static void OnDefaultSavePulledEventHandler();

  template <class T>
    requires KovoValue::Holds<T>
  static void Save(std::string_view key, T value, int fileIndex = -1) {
    File(fileIndex).Save(key, std::move(value));
    if (AutoCommit()) CommitMarkDirty();
  }
  // The stored value, or defaultValue when the key is absent.
  template <class T>
    requires KovoValue::Holds<T>
  static T Load(std::string_view key, T defaultValue, int fileIndex = -1) {
    return File(fileIndex).Load<T>(key, std::move(defaultValue));
  }
  // The stored value; an absent key is a KeyNotFoundException.
  template <class T>
    requires KovoValue::Holds<T>
  static T Load(std::string_view key, FileIndex fileIndex = FileIndex(-1)) {
    return File(fileIndex.value).Load<T>(key);
  }
  static bool KeyExists(std::string_view key, int fileIndex = -1);
  // Marks no commit: the removal reaches storage with the next one.
  static void RemoveKey(std::string_view key, int fileIndex = -1);

  static void CommitMarkDirty();
  // The per-frame step: a pending commit marked in an earlier frame is written now.
  static void Update();
  // Writes every file now, except in frames 0 to 4.
  static void Commit();
  static void Pull(int fileIndex = -1);
  static void RepeatPull(KovoFile::RepeatPullCallback onPulled, int fileIndex = -1);

  static bool Logging();
  static void SetLogging(bool logging);
  static bool AutoCommit();
  static void SetAutoCommit(bool autoCommit);

  static const std::vector<std::shared_ptr<KovoFile>>& KovoFiles();
  static KovoFile& DefaultKovoFile();
  static bool IsCommitDirty();
  static int IsCommitDirtyFrame();

  static void SetEnvironment(const KovoEnvironment* environment);
  static const KovoEnvironment* Environment();

  // Saves marked since the last commit that reached every handler (including those
  // the frame 0-4 guard held back).
  static bool HasUnwrittenChanges();
  // At a normal quit: writes those saves now, whatever the frame.
  static void CommitOnQuit();

 private:
  static KovoFile& File(int fileIndex);
  static void WriteAll();
};

}  // namespace Halvory::Kovo
