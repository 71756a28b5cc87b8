// The fireworks' series: bursts placed by the rules, then at random; endless at 0.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "tests/ui/ui_scene.h"
#include "ui/fireworks.h"

namespace {

using hh_test::UiScene;

TEST(Fireworks, TheRulesPlaceTheFirstBurstsAndTheAreaTheRest) {
  UiScene ui;
  engine::GameObject& cam = ui.h.scene().CreateObject("Camera");
  auto& camera = cam.AddComponent<engine::Camera>();
  engine::GameObject& o = ui.h.scene().CreateObject("Fireworks");
  // Bursts may come only from the series under test, not from the particle system starting by
  // itself.
  o.AddComponent<engine::ParticleSystem>().Main().playOnAwake = false;
  auto& fireworks = o.AddComponent<haulhold::Fireworks>();
  fireworks.camera = &camera;
  fireworks.delay = 0.25f;
  fireworks.count = 5;
  // Three narrow rules on the left; random bursts only on the right half.
  fireworks.optinalRules = {{0.05f, 0.05f, 0.5f, 0.5f}, {0.1f, 0.1f, 0.5f, 0.5f}, {0.15f, 0.15f, 0.5f, 0.5f}};
  fireworks.viewportScale = {0.5f, 0.5f};
  // Random bursts get an x from 0.5 to 1, clear of the rules' 0.05 to 0.15, so the two kinds
  // cannot be confused.
  fireworks.viewportOffset = {0.5f, 0.25f};
  ui.h.Step();
  fireworks.StartFireworks();
  std::vector<float> xs;
  for (int burst = 0; burst < 5; ++burst) {
    // StartFireworks places the first burst at once, so the position is read before stepping. Two
    // frames are the 0.25 s delay to the next burst.
    xs.push_back(camera.WorldToViewportPoint(o.transform().Position()).x);
    ui.h.Step(2);
  }
  EXPECT_NEAR(xs[0], 0.05f, 1e-3f);
  EXPECT_NEAR(xs[1], 0.1f, 1e-3f);
  EXPECT_NEAR(xs[2], 0.15f, 1e-3f);
  EXPECT_GE(xs[3], 0.5f);
  EXPECT_GE(xs[4], 0.5f);
  EXPECT_FALSE(fireworks.IsPlaying()) << "five bursts, then it ends";

  fireworks.count = 0;
  fireworks.StartFireworks();
  // 100 frames are 12.5 s, far longer than the five bursts above took.
  ui.h.Step(100);
  EXPECT_TRUE(fireworks.IsPlaying()) << "0 is endless";
  fireworks.StopFireworksNow();
  EXPECT_FALSE(fireworks.IsPlaying());
}

}  // namespace
