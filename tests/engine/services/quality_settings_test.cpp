#include "engine/services/quality_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(QualitySettings, UnlimitedWithVSyncUntilTheGameSetsThem) {
  engine::Scene scene;
  auto& quality = scene.Module<engine::QualitySettings>();
  // What the desktop loop does with other values is the frame pacer's test; what the
  // game sets, FPS_and_VSYNC's.
  EXPECT_EQ(quality.TargetFrameRate(), -1);
  EXPECT_EQ(quality.VSyncCount(), 1);
}

}  // namespace
