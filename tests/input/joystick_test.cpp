// The virtual joystick, its view and the slider, measured in the game camera's own space.
#include "input/input_joy_stick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"
#include "input/input_slider.h"
#include "input/joystick_ui.h"
#include "input_scene.h"

namespace {

using namespace inputtest;
using haulhold::InputJoyStick;

// Scripted touches drive the joystick, its view and the slider, and each test reads the resulting
// axis or positions after stepping the scene. Touch points are mostly given in camera units on a
// plane in front of the camera and projected to pixels through the game camera, so an expected
// axis can be written as a fraction of the radius. Each touch is queued on the harness first and
// takes effect in the step that follows. The joystick scene builds on the shared input scene, and
// the view scene adds a ring and a knob on top.
constexpr float kRadius = 0.5f;
constexpr float kCamZ = 2;
// Where the finger goes down, in the camera's space: off the middle of the screen.
const Vector3 kPress{0.1f, -0.2f, kCamZ};

// The base scene is built first, so the harness is ready when the joystick object is created. The
// joystick's camZ equals the depth of kPress, which puts the points from At on the plane where the
// joystick measures.
struct JoystickScene : InputScene {
  explicit JoystickScene(double deltaTime = 0.125) : InputScene(deltaTime) {
    joystick = &h.scene().CreateObject("Joystick").AddComponent<InputJoyStick>();
    joystick->radius = kRadius;
    joystick->camZ = kCamZ;
  }
  // The finger `offset` (camera units on the measuring plane) from the press point.
  Vector2 At(Vector2 offset) const { return ScreenOf(kPress + Vector3(offset)); }

  InputJoyStick* joystick;
};

void ExpectAxis(Vector2 got, Vector2 want, const char* what = "") {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// All cases share one scene, so every release must bring the axis back to zero before the next
// press. Past the radius the axis keeps its direction and is cut to length 1: a drag of (1.2, 1.6)
// radii has length 2 and reads (0.6, 0.8).
TEST(InputJoyStick, TheAxisGrowsFromTheCentreToFullAtTheRadius) {
  JoystickScene s;
  auto& h = s.h;
  h.Step();
  EXPECT_EQ(InputJoyStick::Instance(), s.joystick);
  ExpectAxis(s.joystick->GetAxis(), {0, 0}, "before any touch");
  struct Case {
    Vector2 drag;  // in radii
    Vector2 axis;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},          {{0.5f, 0}, {0.5f, 0}},   {{0, 1}, {0, 1}},
      {{0.3f, -0.4f}, {0.3f, -0.4f}}, {{-3, 0}, {-1, 0}}, {{0.6f, 0.8f}, {0.6f, 0.8f}},
      {{1.2f, 1.6f}, {0.6f, 0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
    h.TouchDown(s.At({0, 0}));
    h.Step();
    h.TouchMove(s.At(c.drag * kRadius));
    h.Step();
    ExpectAxis(s.joystick->GetAxis(), c.axis);
    // The start position is a fraction of the 1080 x 1920 screen. It is read after the drag, so it
    // must still be the press point even when the finger has gone beyond the radius.
    EXPECT_NEAR(s.joystick->startPosition.x, s.At({0, 0}).x / 1080, 1e-6f);
    EXPECT_NEAR(s.joystick->startPosition.y, s.At({0, 0}).y / 1920, 1e-6f);
    h.TouchUp(s.At(c.drag * kRadius));
    h.Step();
    ExpectAxis(s.joystick->GetAxis(), {0, 0}, "after the release");
  }
}

TEST(InputJoyStick, ACancelledTouchStopsSteeringOnceItIsGone) {
  JoystickScene s;
  auto& h = s.h;
  h.Step();
  h.TouchDown(s.At({0, 0}));
  h.Step();
  h.TouchMove(s.At({kRadius, 0}));
  h.Step();
  ExpectAxis(s.joystick->GetAxis(), {1, 0});
  h.input().TouchCancel(0);  // a system gesture took the finger
  h.Step();
  EXPECT_TRUE(s.controller->GetPointerHeld()) << "a cancelled touch reads as held";
  // The cancelled touch still counts as held in the step above, so only this second step can show
  // the axis dropping to zero.
  h.Step();
  EXPECT_FALSE(s.controller->GetPointerHeld());
  ExpectAxis(s.joystick->GetAxis(), {0, 0}, "the character must not run on by itself");
}

TEST(InputJoyStick, APressOnTheInterfaceSteersToo) {
  JoystickScene s;
  auto& h = s.h;
  h.Step();
  // The button is known only in pixels, so its point is taken into camera space first. Half a
  // radius up from there must then read as 0.5.
  Vector3 local = InputJoyStick::ScreenToLocalCamPos(InputScene::kOnButton, kCamZ, *s.camera);
  h.TouchDown(InputScene::kOnButton);
  h.Step();
  EXPECT_TRUE(s.controller->GetPointerDownOnUI());
  h.TouchMove(s.ScreenOf(local + Vector3{0, kRadius / 2, 0}));
  h.Step();
  ExpectAxis(s.joystick->GetAxis(), {0, 0.5f});
}

TEST(InputJoyStick, TheCentreFollowsAFarFingerUnlessItIsFixed) {
  // Drag out to 3 radii right, then back past the press point; all in radii.
  const float fingerX[] = {1.5f, 3, 2.5f, 1.5f, -0.5f};
  struct Case {
    bool fixed;
    float axisX[5];
    float centreX[5];
  };
  // When following, the centre is pulled along to stay one radius from the finger. At 1.5 it moves
  // to 0.5 and at 3 to 2; coming back to 2.5 leaves it at 2, so the axis is 0.5. At -0.5 the gap
  // is 2.5 radii, and the centre is pulled back to 0.5.
  const Case cases[] = {
      {false, {1, 1, 0.5f, -0.5f, -1}, {0.5f, 2, 2, 2, 0.5f}},
      {true, {1, 1, 1, 1, -0.5f}, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixed ? "fixed" : "following");
    JoystickScene s;
    s.joystick->fixedInitialPosition = c.fixed;
    s.h.TouchDown(s.At({0, 0}));
    s.h.Step();
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << "finger at " << fingerX[i]);
      s.h.TouchMove(s.At({fingerX[i] * kRadius, 0}));
      s.h.Step();
      ExpectAxis(s.joystick->GetAxis(), {c.axisX[i], 0}, "axis");
      EXPECT_NEAR(s.joystick->startCamLocalPosition.x, kPress.x + c.centreX[i] * kRadius, 1e-3f) << "centre";
    }
  }
  JoystickScene s;
  s.h.TouchDown(s.At({0, 0}));
  s.h.Step();
  s.h.TouchMove(s.At({3 * kRadius, 0}));
  s.h.Step();
  // The finger covers three radii in one step, and the target must read the whole 1.5 camera
  // units, not the 0.5 of the radius.
  EXPECT_NEAR(s.joystick->targetDragLocalCamDirection.x, 3 * kRadius, 1e-3f) << "the frame's drag is not cut short";
}

TEST(InputJoyStick, SmoothingCoversItsShareOfTheGapEachFrame) {
  struct Case {
    float smoothness;
    float axis[3];  // after each of three frames held at the rim, at 64 frames a second
    float released;  // a frame after the release
  };
  // Smoothness 10 covers 10/64 of the gap a frame; 64 and more (or none) jump at once.
  const Case cases[] = {
      {-1, {1, 1, 1}, 0},
      {10, {0.15625f, 0.2880859f, 0.3993225f}, 0.3369284f},
      {64, {1, 1, 1}, 0},
      {500, {1, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smoothness);
    // A frame of 1/64 s is exact in binary. With smoothness 10 the share is 0.15625, so the second
    // frame adds 0.15625 of the remaining 0.84375 and reaches 0.2880859. After the release the
    // same share is taken off 0.3993225, leaving 0.3369284.
    JoystickScene s(1.0 / 64);
    s.joystick->smoothness = c.smoothness;
    s.h.TouchDown(s.At({0, 0}));
    s.h.Step();
    s.h.TouchMove(s.At({kRadius, 0}));
    for (int frame = 0; frame < 3; ++frame) {
      s.h.Step();
      // The drag is in camera units, so the expected axis is scaled by the radius: 0.15625 becomes
      // 0.078125.
      EXPECT_NEAR(s.joystick->dragLocalCamDirection.x, kRadius * c.axis[frame], 1e-4f) << "frame " << frame;
    }
    s.h.TouchUp(s.At({kRadius, 0}));
    s.h.Step();
    EXPECT_NEAR(s.joystick->GetAxis().x, c.released, 1e-3f) << "easing back after the release";
  }
}

struct JoystickViewScene : JoystickScene {
  JoystickViewScene() {
    GameObject& view = h.scene().CreateObject("JoystickUI");
    ring = &h.scene().CreateObject("outline", &view.transform()).AddComponent<engine::Image>();
    knob = &h.scene().CreateObject("point", &view.transform()).AddComponent<engine::Image>();
    ui = &view.AddComponent<haulhold::JoystickUI>();
    ui->outline = ring;
    ui->point = knob;
    // The view's radius and depth differ from the joystick's 0.5 and 2, so using one in place of
    // the other would fail the distance and depth checks below.
    ui->radius = 0.3f;
    ui->z = 1.5f;
  }
  engine::Image* ring;
  engine::Image* knob;
  haulhold::JoystickUI* ui;
};

TEST(JoystickUI, ShowsTheRingWhereTheFingerWentDownAndKeepsTheKnobInsideIt) {
  JoystickViewScene s;
  auto& h = s.h;
  // Start runs without a frame, which lets the hidden state be checked before any touch is read.
  h.scene().Start();
  EXPECT_FALSE(s.ring->gameObject().ActiveSelf()) << "hidden when created";
  EXPECT_FALSE(s.knob->gameObject().ActiveSelf());

  Vector2 press = s.At({0, 0});
  h.TouchDown(press);
  h.Step();
  ASSERT_TRUE(s.ring->gameObject().ActiveSelf());
  ASSERT_TRUE(s.knob->gameObject().ActiveSelf());
  Vector3 ring = s.ring->transform().Position();
  Vector3 onScreen = s.camera->WorldToScreenPoint(ring);
  EXPECT_NEAR(onScreen.x, press.x, 0.05f);
  EXPECT_NEAR(onScreen.y, press.y, 0.05f);
  EXPECT_NEAR(onScreen.z, 1.5f, 1e-4f) << "z in front of the camera";
  EXPECT_EQ(s.knob->transform().Position(), ring);

  // Circle far outside the radius: the joystick's centre follows, the ring stays.
  for (int i = 0; i <= 16; ++i) {
    // Seventeen steps of 22.5 degrees make a full turn, ending at the angle where it began.
    float angle = i * engine::Mathf::PI / 8;
    h.TouchMove(s.At(Vector2{std::cos(angle), std::sin(angle)} * (3 * kRadius)));
    h.Step();
    EXPECT_EQ(s.ring->transform().Position(), ring);
    EXPECT_LE(Vector3::Distance(s.knob->transform().Position(), ring), 0.3f + 1e-5f) << "step " << i;
  }
  // Held still at full axis, the knob settles on the ring's edge in the drag's direction.
  h.Step(8);
  // The axis is read back because the trailing centre makes it differ from the finger's angle
  // around the press point. One step into the circle the finger is at 22.5 degrees, but the axis
  // already points at about 56.
  Vector2 axis = s.joystick->GetAxis();
  Vector3 edge = ring + s.ring->transform().TransformDirection(Vector3(axis) * 0.3f);
  EXPECT_LT(Vector3::Distance(s.knob->transform().Position(), edge), 1e-4f);

  h.TouchUp(s.At({3 * kRadius, 0}));
  h.Step();
  EXPECT_FALSE(s.ring->gameObject().ActiveSelf());
  EXPECT_FALSE(s.knob->gameObject().ActiveSelf());
}

TEST(InputSlider, GivesTheHorizontalDragOfEachFrameAndZeroAfterTheRelease) {
  InputScene s;
  auto& slider = s.h.scene().CreateObject("Slider").AddComponent<haulhold::InputSlider>();
  slider.speed = 2;
  slider.smoothness = 0.5f;
  // Points are projected at the slider's own depth, so that an x of 0.4 is measured as 0.4.
  const float z = slider.camZ;
  auto at = [&](float x) { return s.ScreenOf({x, 0.3f, z}); };
  s.h.Step();
  EXPECT_EQ(haulhold::InputSlider::Instance(), &slider);
  s.h.TouchDown(at(0));
  s.h.Step();
  EXPECT_FLOAT_EQ(slider.Axis(), 0);
  struct Frame {
    float x;
    float axis;
  };
  // axis += (dx × 2 − axis) × 0.5
  for (Frame f : {Frame{0.4f, 0.4f}, Frame{0.4f, 0.2f}, Frame{0.2f, -0.1f}}) {
    // Moving to 0.4 gives (0.8 - 0) × 0.5 = 0.4. Holding still halves that to 0.2, and going back
    // by 0.2 gives 0.2 + (-0.4 - 0.2) × 0.5 = -0.1.
    s.h.TouchMove(at(f.x));
    s.h.Step();
    EXPECT_NEAR(slider.Axis(), f.axis, 1e-4f) << f.x;
  }
  s.h.TouchUp(at(0.2f));
  s.h.Step();
  // The release resets the axis at once; easing would have left -0.05.
  EXPECT_FLOAT_EQ(slider.Axis(), 0);
  EXPECT_EQ(slider.lastPosition, Vector3{});
}

}  // namespace
