#include "engine/storage/storage_module.h"

#include <errno.h>

#include "engine/core/log.h"

namespace engine {

Storage::Storage(Scene& scene) : Storage(scene, DataFolder::Resolve(std::nullopt, program_invocation_short_name)) {}

Storage::Storage(Scene& scene, std::filesystem::path folder) : SceneModule(scene), folder_(std::move(folder)) {}

PreferenceStore& Storage::Preferences() {
  if (!preferences_) {
    // Without the folder the store still works in memory; each Save then says why it failed.
    std::string error;
    if (!folder_.Ensure(&error)) Log::Warning(error);
    preferences_ = std::make_unique<PreferenceStore>(*folder_.File("prefs.json"));
  }
  return *preferences_;
}

}  // namespace engine
