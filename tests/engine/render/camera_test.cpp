/*
 * Checks a camera's conversions between screen, viewport and world space, and how the main camera
 * is chosen. Most tests build a headless scene with one tilted camera, convert points there and
 * back, and compare the results within tolerances that grow with depth. In these conversions z
 * carries the depth along the camera's forward axis, in world units. The rays and the projection
 * matrices are held against the same conversions, so the different routes must agree with one
 * another.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/format.h"
#include "engine/math/mathf.h"
#include "engine/platform/headless/driver.h"
#include "engine/render/render_world.h"

namespace {

using engine::Camera;
using engine::Vector3;

// Compares each axis by itself. A tolerance of 0 asks for exactly equal values.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A camera away from the origin, pitched and turned, so no axis lines up by chance.
struct CameraScene {
  // The screen size has to be known when the driver is built, so a static function prepares the
  // configuration for the initialiser. The camera can only be added afterwards, in the body.
  explicit CameraScene(int width = 1080, int height = 1920) : driver(Config(width, height)) {
    auto& o = driver.scene().CreateObject("Main Camera");
    o.transform().SetPosition({1, 5, -10});
    o.transform().SetRotation(engine::Quaternion::Euler(30, 20, 0));
    camera = &o.AddComponent<Camera>();
    driver.scene().Start();
  }
  static engine::headless::DriverConfig Config(int width, int height) {
    engine::headless::DriverConfig c;
    c.scene.screen.width = width;
    c.scene.screen.height = height;
    return c;
  }
  engine::headless::Driver driver;
  Camera* camera;
};

TEST(Camera, ScreenToWorldAndBackAtSeveralDepthsAndScreens) {
  // Portrait and landscape, so that the aspect ratio is once below and once above 1.
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1920, 1080}}) {
    CameraScene s(w, h);
    const Camera& cam = *s.camera;
    Vector3 eye = cam.transform().Position();
    Vector3 forward = cam.transform().Forward();
    for (float depth : {0.5f, 3.0f, 10.0f, 250.0f}) {
      // The last point lies outside both screens, so the conversions must not clamp. (540, 960) is
      // the centre only in portrait; in landscape it is just another point off the axis.
      for (Vector3 screen : {Vector3{0, 0, 0}, Vector3{540, 960, 0}, Vector3{1000, 100, 0}, Vector3{-50, 2000, 0}}) {
        screen.z = depth;
        std::string what = engine::Format("{0}x{1} screen ({2}, {3}) at {4}", w, h, screen.x, screen.y, depth);
        Vector3 world = cam.ScreenToWorldPoint(screen);
        // Depth is measured along forward, not as the distance from the eye, which is longer for a
        // point off the centre.
        EXPECT_NEAR(Vector3::Dot(world - eye, forward), depth, depth * 1e-5f) << what << ": depth along forward";
        // The tolerance is in pixels and grows with depth: 0.02 + 250 × 0.00001 = 0.0225 at the
        // farthest point.
        ExpectNear(cam.WorldToScreenPoint(world), screen, 0.02f + depth * 1e-5f, what);
        Vector3 viewport = cam.ScreenToViewportPoint(screen);
        // Going through the viewport has to reach the same world point as going straight from the
        // screen.
        ExpectNear(cam.ViewportToWorldPoint(viewport), world, 1e-3f + depth * 1e-5f, what + " by viewport");
        Vector3 back = cam.WorldToViewportPoint(world);
        EXPECT_NEAR(back.x, viewport.x, 1e-5f) << what << " to viewport";
        EXPECT_NEAR(back.y, viewport.y, 1e-5f) << what << " to viewport";
        EXPECT_NEAR(back.z, depth, depth * 1e-6f) << what << " to viewport";
      }
    }
  }
}

TEST(Camera, ScreenOriginIsBottomLeftAndViewportRunsZeroToOne) {
  CameraScene s;
  // At the origin without rotation the camera looks along +z, so the expected world points can be
  // written down directly.
  s.camera->transform().SetPositionAndRotation({}, engine::Quaternion::identity());
  const Camera& cam = *s.camera;
  EXPECT_FLOAT_EQ(cam.Aspect(), 1080.0f / 1920.0f);

  // z passes through unchanged, and these values come out exact, hence the tolerance of 0.
  ExpectNear(cam.ScreenToViewportPoint({0, 0, 7}), {0, 0, 7}, 0, "bottom left");
  ExpectNear(cam.ScreenToViewportPoint({1080, 1920, 7}), {1, 1, 7}, 0, "top right");
  // 0.25 × 1080 = 270 and 0.75 × 1920 = 1440.
  ExpectNear(cam.ViewportToScreenPoint({0.25f, 0.75f, 4}), {270, 1440, 4}, 0, "viewport to screen");
  ExpectNear(cam.ScreenToViewportPoint(cam.ViewportToScreenPoint({0.3f, 0.9f, 2})), {0.3f, 0.9f, 2}, 1e-6f,
             "viewport round trip");

  // The bottom-left pixel is the frustum's lower left corner; the centre is straight ahead.
  float d = 10;
  // Half of a vertical field of view of 60 degrees. At depth 10 the frustum reaches 10 × 0.577 =
  // 5.77 up and, times the aspect of 0.5625, 3.25 sideways.
  float tanHalf = std::tan(30 * engine::Mathf::Deg2Rad);
  ExpectNear(cam.ScreenToWorldPoint({0, 0, d}), {-d * tanHalf * cam.Aspect(), -d * tanHalf, d}, 1e-4f, "corner");
  ExpectNear(cam.ScreenToWorldPoint({540, 960, d}), {0, 0, d}, 1e-5f, "centre");
  Vector3 rightUp = cam.ScreenToWorldPoint({1080, 1920, d});
  EXPECT_GT(rightUp.x, 0);
  EXPECT_GT(rightUp.y, 0);
}

TEST(Camera, RaysThroughTheCentreRunAlongForward) {
  CameraScene s;
  const Camera& cam = *s.camera;
  Vector3 forward = cam.transform().Forward();
  Vector3 eye = cam.transform().Position();
  // Both calls name the screen centre, since half of 1080 x 1920 is (540, 960). Their z differs,
  // yet both rays have to start on the near plane.
  for (engine::Ray ray : {cam.ScreenPointToRay({540, 960, 0}), cam.ViewportPointToRay({0.5f, 0.5f, 0.5f})}) {
    ExpectNear(ray.direction, forward, 1e-5f, "direction");
    ExpectNear(ray.origin, eye + forward * cam.NearClipPlane(), 1e-5f, "origin on the near plane");
  }
  // Off centre, the ray passes through the screen point at every depth.
  engine::Ray corner = cam.ScreenPointToRay({100, 1700, 0});
  for (float depth : {1.0f, 20.0f}) {
    Vector3 p = cam.ScreenToWorldPoint({100, 1700, depth});
    // With a direction of length 1, the length of this cross product is the distance of p from the
    // ray's line.
    EXPECT_LT(Vector3::Cross(p - corner.origin, corner.direction).magnitude(), 1e-4f * depth);
  }
}

TEST(Camera, MatricesAgreeWithTheConversions) {
  CameraScene s;
  const Camera& cam = *s.camera;
  // Read from right to left: a world point first goes into camera space and is then projected.
  engine::Matrix4x4 viewProjection = cam.ProjectionMatrix() * cam.WorldToCameraMatrix();
  for (Vector3 screen : {Vector3{200, 300, 0.3f}, Vector3{900, 1800, 50}, Vector3{540, 960, 1000}}) {
    Vector3 world = cam.ScreenToWorldPoint(screen);
    engine::Vector4 clip = viewProjection * engine::Vector4(world, 1);
    // Dividing by w gives the perspective. Afterwards x and y run from -1 to 1, and (value + 1) /
    // 2 maps them to the viewport, so 0 becomes 0.5.
    EXPECT_NEAR(clip.w, screen.z, 1e-3f * screen.z) << "clip w is the depth";
    Vector3 viewport = cam.ScreenToViewportPoint(screen);
    EXPECT_NEAR((clip.x / clip.w + 1) / 2, viewport.x, 1e-4f);
    EXPECT_NEAR((clip.y / clip.w + 1) / 2, viewport.y, 1e-4f);
  }
  // GL depth: the near plane at -1, the far plane at +1.
  Vector3 onNear = cam.ScreenToWorldPoint({540, 960, cam.NearClipPlane()});
  Vector3 onFar = cam.ScreenToWorldPoint({540, 960, cam.FarClipPlane()});
  EXPECT_NEAR(viewProjection.MultiplyPoint(onNear).z, -1, 1e-3f);
  EXPECT_NEAR(viewProjection.MultiplyPoint(onFar).z, 1, 1e-3f);
}

TEST(Camera, MainCameraIsTheFirstEnabledTaggedOneElseTheFirstEnabled) {
  engine::headless::Driver d;
  auto& world = d.scene().Module<engine::RenderWorld>();
  EXPECT_EQ(world.MainCamera(), nullptr);
  // The untagged camera is created first, so the tagged one below can only win by its tag.
  auto& plain = d.scene().CreateObject("ui").AddComponent<Camera>();
  auto& tagged = d.scene().CreateObject("game").AddComponent<Camera>();
  tagged.gameObject().SetTag("MainCamera");
  d.scene().Start();
  EXPECT_EQ(world.MainCamera(), &tagged);
  // A disabled camera does not count even with the tag, so the choice falls back to the plain one.
  tagged.SetEnabled(false);
  EXPECT_EQ(world.MainCamera(), &plain);
  tagged.SetEnabled(true);
  // Now the plain camera is out through its inactive object, and the other has lost its tag.
  plain.gameObject().SetActive(false);
  tagged.gameObject().SetTag("Untagged");
  EXPECT_EQ(world.MainCamera(), &tagged) << "the only enabled camera";
  d.scene().Destroy(tagged.gameObject());
  // The step carries out the destruction. The plain camera's object is still inactive, so no
  // camera remains.
  d.Step();
  EXPECT_EQ(world.MainCamera(), nullptr);
}

}  // namespace
