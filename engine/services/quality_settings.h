#pragma once
// The frame-rate cap and vertical sync the game asks for; the desktop loop reads them.
#include "engine/core/scene.h"

namespace engine {

class QualitySettings : public SceneModule {
 public:
  explicit QualitySettings(Scene& scene) : SceneModule(scene) {}

  // Frames per second to aim for; -1 runs as fast as the platform lets.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond);
  // Display refreshes per frame; 0 turns vertical sync off.
  int VSyncCount() const { return vSyncCount_; }
  void SetVSyncCount(int count);

 private:
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
};

}  // namespace engine
