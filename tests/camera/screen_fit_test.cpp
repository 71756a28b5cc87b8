// How the game camera fits tall screens: the field of view widened to keep a view
// across, price tags slid back inside the screen, the character kept in sight.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera_controller.h"
#include "camera/camera_fit.h"
#include "camera/keep_in_sight.h"
#include "camera/keep_on_screen.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/scene_harness.h"

namespace {

using engine::GameObject;
using engine::Vector3;

float Across(float vertical, float aspect) {
  return 2 * std::atan(std::tan(vertical * 0.5f * engine::Mathf::Deg2Rad) * aspect) * engine::Mathf::Rad2Deg;
}

TEST(CameraFit, WidensTheViewOnlyWhereTheScreenIsTooNarrow) {
  haulhold::CameraFit fit;  // 50 degrees up, at least 40 across
  struct Case {
    float aspect;
    float vertical;  // wanted; 0: what keeps 40 across
  } cases[] = {{16.0f / 9, 50}, {1, 50}, {9.0f / 16, 0}, {0.3f, 0}};
  for (const Case& c : cases) {
    float v = fit.FieldOfViewFor(c.aspect);
    if (c.vertical > 0) EXPECT_FLOAT_EQ(v, c.vertical) << c.aspect;
    else EXPECT_NEAR(Across(v, c.aspect), 40, 1e-3f) << c.aspect;
  }
  EXPECT_FLOAT_EQ(fit.FieldOfViewFor(0), 50) << "no screen: left as it is";
  EXPECT_LE(fit.FieldOfViewFor(0.001f), 170) << "a sliver of a screen stays a perspective";
}

// A portrait screen (the harness's 1080 x 1920), a camera at -10 looking along +z.
struct TallScreen : ::testing::Test {
  hh_test::SceneHarness h;
  GameObject& cameraObject = h.scene().CreateObject("Main Camera");
  engine::Camera& camera = AddCamera();

  engine::Camera& AddCamera() {
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& c = cameraObject.AddComponent<engine::Camera>();
    c.SetFieldOfView(50);
    auto& agent = cameraObject.AddComponent<haulhold::CameraAgent>();
    h.scene().CreateObject("CameraController").AddComponent<haulhold::CameraController>().camera = &agent;
    return c;
  }

  // A 2 x 1 panel facing the camera at `at`, kept on screen.
  haulhold::KeepOnScreen& Panel(Vector3 at) {
    GameObject& o = h.scene().CreateObject("Tag");
    o.transform().SetPosition(at);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({2, 1});
    auto& keep = o.AddComponent<haulhold::KeepOnScreen>();
    keep.panel = &rect;
    return keep;
  }

  void ExpectInside(haulhold::KeepOnScreen& keep, const char* what) {
    for (const Vector3& corner : keep.panel->WorldCorners()) {
      Vector3 s = camera.WorldToScreenPoint(corner);
      EXPECT_GE(s.x, keep.margin - 0.5f) << what;
      EXPECT_LE(s.x, 1080 - keep.margin + 0.5f) << what;
      EXPECT_GE(s.y, keep.margin - 0.5f) << what;
      EXPECT_LE(s.y, 1920 - keep.margin + 0.5f) << what;
    }
  }
};

TEST_F(TallScreen, TheFitWidensTheCamerasView) {
  auto& fit = cameraObject.AddComponent<haulhold::CameraFit>();
  h.Step();
  EXPECT_NEAR(Across(camera.FieldOfView(), 1080.0f / 1920), fit.minHorizontalFieldOfView, 1e-3f);
}

TEST_F(TallScreen, TagsOverTheEdgesSlideBackInsideAndHomeAgain) {
  // At depth 10 the screen spans about ±2.6 across and ±4.7 up and down.
  haulhold::KeepOnScreen& middle = Panel({0, 0, 0});
  haulhold::KeepOnScreen& right = Panel({2.5f, 0, 0});
  haulhold::KeepOnScreen& low = Panel({-2.2f, -4.6f, 0});
  haulhold::KeepOnScreen& far = Panel({9, 0, 0});
  h.Step();

  EXPECT_EQ(middle.transform().Position(), (Vector3{0, 0, 0})) << "inside already";
  ExpectInside(right, "over the right edge");
  EXPECT_LT(right.Shift().x, 0);
  EXPECT_FLOAT_EQ(right.Shift().y, 0);
  ExpectInside(low, "over the left and the bottom edge");
  EXPECT_GT(low.Shift().x, 0);
  EXPECT_GT(low.Shift().y, 0);
  EXPECT_FLOAT_EQ(far.Shift().x, -far.maxShift) << "a tag far off screen moves only so far";

  // The camera turns to the right tag's side: it has room again and goes home.
  cameraObject.transform().SetPosition({2, 0, -10});
  h.Step();
  EXPECT_NEAR((right.transform().Position() - Vector3{2.5f, 0, 0}).magnitude(), 0, 1e-4f);
}

TEST_F(TallScreen, TheCharacterAsksForItsSpotToBeSeenUntilItIsSwitchedOff) {
  GameObject& character = h.scene().CreateObject("Player");
  character.transform().SetPosition({1, 2, 3});
  auto& sight = character.AddComponent<haulhold::KeepInSight>();
  h.Step();
  const auto& see = h.scene().Module<engine::RenderSettings>().seeThrough;
  EXPECT_EQ(see.point, (Vector3{1, 2 + sight.height, 3}));
  EXPECT_FLOAT_EQ(see.radius, sight.radius);
  EXPECT_GT(see.floor, 2) << "the ground it stands on stays whole";
  EXPECT_LT(see.floor, 2 + sight.height);

  character.SetActive(false);
  EXPECT_FLOAT_EQ(see.radius, 0);
}

}  // namespace
