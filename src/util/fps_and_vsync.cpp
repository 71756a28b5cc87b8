/*
 * On waking, copies the component's frame-rate cap and vertical sync count into the scene's
 * quality settings.
 */
#include "util/fps_and_vsync.h"

#include "engine/core/scene.h"
#include "engine/services/quality_settings.h"

namespace haulhold {

void FPS_and_VSYNC::Awake() {
  auto& quality = scene().Module<engine::QualitySettings>();
  quality.SetTargetFrameRate(fpsCount);
  quality.SetVSyncCount(vsyncCount);
}

}  // namespace haulhold
