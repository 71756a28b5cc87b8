#pragma once
// The scene's access to the data folder and the preference store. The app adds it with
// the --data-dir folder before the scene starts; tests give a temporary folder.
#include <filesystem>
#include <memory>

#include "engine/core/scene.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/preference_store.h"

namespace engine {

class Storage : public SceneModule {
 public:
  // The default folder (see DataFolder::Resolve) named after the running program; the
  // app adds the module with its own folder before anything uses it.
  explicit Storage(Scene& scene);
  Storage(Scene& scene, std::filesystem::path folder);

  DataFolder& Folder() { return folder_; }
  // "prefs.json" in the folder, opened on first use (the folder is created then).
  PreferenceStore& Preferences();

 private:
  DataFolder folder_;
  std::unique_ptr<PreferenceStore> preferences_;
};

}  // namespace engine
