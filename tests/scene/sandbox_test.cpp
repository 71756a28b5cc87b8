// The sandbox on the headless harness: on autopilot the character runs to the items,
// stacks them on its back and the camera keeps it in view.
#include "scene/sandbox.h"

#include <gtest/gtest.h>

#include "camera/camera_controller.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "scene/sandbox_runner.h"
#include "tests/support/scene_harness.h"

namespace {

TEST(Sandbox, TheCharacterStacksItemsAndTheCameraFollows) {
  engine::LogCapture log;
  hh_test::HarnessConfig config;
  config.deltaTime = 1.0 / 32;
  hh_test::SceneHarness h(config);
  haulhold::SandboxOptions options;
  options.items = 60;
  options.autopilot = true;
  haulhold::BuildSandbox(h.scene(), options);
  h.Step();
  auto* runner = h.scene().FindObjectOfType<haulhold::SandboxRunner>();
  ASSERT_NE(runner, nullptr);
  engine::Vector3 start = runner->transform().Position();

  h.Step(32 * 20);
  EXPECT_GE(runner->Picked(), 10) << "twenty seconds of running should reach ten items";
  ASSERT_NE(runner->backpack.Get(), nullptr);
  EXPECT_EQ(runner->backpack->CurrentItemsCount(), runner->Picked());
  EXPECT_GT((runner->transform().Position() - start).magnitude(), 3.0f);
  EXPECT_GT(runner->animator->FiredCount("Run"), 0);

  // The runner stays on screen.
  engine::Camera* camera = haulhold::CameraController::GameCamera();
  ASSERT_NE(camera, nullptr);
  engine::Vector3 v = camera->WorldToViewportPoint(runner->transform().Position());
  EXPECT_GT(v.x, 0.1f);
  EXPECT_LT(v.x, 0.9f);
  EXPECT_GT(v.y, 0.1f);
  EXPECT_LT(v.y, 0.9f);
  EXPECT_EQ(log.Count("", engine::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().front());
}

TEST(Sandbox, TheJoystickSteersTheCharacter) {
  hh_test::HarnessConfig config;
  config.deltaTime = 1.0 / 32;
  hh_test::SceneHarness h(config);
  haulhold::BuildSandbox(h.scene(), {});
  h.Step(4);
  auto* runner = h.scene().FindObjectOfType<haulhold::SandboxRunner>();
  engine::Vector3 start = runner->transform().Position();
  // Press in the lower half of the screen and drag up: forward, +z.
  h.TouchDown({540, 500});
  h.Step();
  h.TouchMove({540, 800});
  h.Step(32);
  EXPECT_GT(runner->Axis().y, 0.9f);
  engine::Vector3 moved = runner->transform().Position() - start;
  EXPECT_GT(moved.z, 2.0f);
  EXPECT_LT(std::abs(moved.x), 0.5f);
  h.TouchUp({540, 800});
  h.Step(2);
  EXPECT_EQ(runner->Axis().sqrMagnitude(), 0.0f);
}

}  // namespace
