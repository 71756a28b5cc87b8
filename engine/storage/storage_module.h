#pragma once
// The scene's access to the data folder, the preference store and the writer that
// replaces their files off the main thread. The app adds it with the --data-dir
// folder before the scene starts; tests give a temporary folder. When the scene ends
// it waits until everything handed to the writer is on disk.
#include <filesystem>
#include <memory>

#include "engine/core/scene.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/preference_store.h"

namespace engine {

class Storage : public SceneModule {
 public:
  // The default folder (see DataFolder::Resolve) named after the running program; the
  // app adds the module with its own folder before anything uses it.
  explicit Storage(Scene& scene);
  // `writer` replaces the background one (a platform without threads passes an
  // InlineFileWriter).
  Storage(Scene& scene, std::filesystem::path folder, std::unique_ptr<FileWriter> writer = nullptr);
  ~Storage() override;

  DataFolder& Folder() { return folder_; }
  // "prefs.json" in the folder, opened on first use (the folder is created then).
  PreferenceStore& Preferences();
  FileWriter& Writer() { return *writer_; }

 private:
  DataFolder folder_;
  std::unique_ptr<FileWriter> writer_;
  std::unique_ptr<PreferenceStore> preferences_;
};

}  // namespace engine
