/*
 * Stores the requested frame-rate cap and sync count exactly as passed in.
 */
#include "engine/services/quality_settings.h"

namespace engine {

void QualitySettings::SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

void QualitySettings::SetVSyncCount(int count) { vSyncCount_ = count; }

}  // namespace engine
