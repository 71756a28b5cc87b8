#include "engine/services/quality_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(QualitySettings, UnlimitedWithVSyncUntilTheGameSetsThem) {
  engine::Scene scene;
  auto& quality = scene.Module<engine::QualitySettings>();
  EXPECT_EQ(quality.TargetFrameRate(), -1);
  EXPECT_EQ(quality.VSyncCount(), 1);
  quality.SetVSyncCount(0);
  quality.SetTargetFrameRate(60);
  EXPECT_EQ(scene.Module<engine::QualitySettings>().TargetFrameRate(), 60);
  EXPECT_EQ(scene.Module<engine::QualitySettings>().VSyncCount(), 0);
}

}  // namespace
