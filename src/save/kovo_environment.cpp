/*
 * Reads the scene anew on every call and keeps no copies, so the scene must outlive this object.
 */
#include "save/kovo_environment.h"

#include "engine/core/scene.h"
#include "engine/storage/storage_module.h"

namespace Halvory::Kovo {

int SceneKovoEnvironment::FrameCount() const { return scene_->time().frameCount; }

float SceneKovoEnvironment::RealtimeSinceStartup() const { return scene_->time().realtimeSinceStartup; }

std::optional<std::filesystem::path> SceneKovoEnvironment::PersistentDataPath() const {
  return scene_->Module<engine::Storage>().Folder().Path();
}

// Points at the module's own writer, so unlike the base class this does not return null.
engine::FileWriter* SceneKovoEnvironment::Writer() const { return &scene_->Module<engine::Storage>().Writer(); }

}  // namespace Halvory::Kovo
