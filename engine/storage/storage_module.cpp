#include "engine/storage/storage_module.h"

#include <errno.h>

#include "engine/core/log.h"

namespace engine {

Storage::Storage(Scene& scene) : Storage(scene, DataFolder::Resolve(std::nullopt, program_invocation_short_name)) {}

Storage::Storage(Scene& scene, std::filesystem::path folder, std::unique_ptr<FileWriter> writer)
    : SceneModule(scene),
      folder_(std::move(folder)),
      writer_(writer ? std::move(writer) : std::make_unique<BackgroundFileWriter>()) {}

Storage::~Storage() {
  // Its last failure, if any, is told while the log still has its listeners.
  if (preferences_) preferences_->Flush();
  writer_->Drain();
}

PreferenceStore& Storage::Preferences() {
  if (!preferences_) {
    // Without the folder the store still works in memory; each Save then says why it failed.
    std::string error;
    if (!folder_.Ensure(&error)) Log::Warning(error);
    preferences_ = std::make_unique<PreferenceStore>(*folder_.File("prefs.json"), writer_.get());
  }
  return *preferences_;
}

}  // namespace engine
