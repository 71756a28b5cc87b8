// Transform tweens and punches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tweens.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Checks that punches swing away and come back, and that ordinary transform tweens reach their
// ends. A table gives each kind of punch one function that starts it and one that measures how far
// the transform has moved, so a single test can step them all until the handle goes inactive. The
// shape of the swing is checked without a scene, by calling PunchOffset at chosen points in time.
struct PunchCase {
  const char* name;
  engine::Tween (*start)(engine::Tweens&, engine::Transform&);
  // How far the transform is from where it started.
  float (*distance)(const engine::Transform&, Vector3 position, Vector3 scale, Quaternion rotation);
};

const PunchCase kPunches[] = {
    {"scale",
     [](engine::Tweens& t, engine::Transform& tr) { return t.PunchScale(tr, Vector3(0.15f, 0.15f, 0.15f), 0.2f, 7, 0.5f); },
     [](const engine::Transform& tr, Vector3, Vector3 s, Quaternion) { return (tr.LocalScale() - s).magnitude(); }},
    {"position",
     [](engine::Tweens& t, engine::Transform& tr) { return t.PunchPosition(tr, Vector3(0, 1, 0), 0.5f, 4, 1); },
     [](const engine::Transform& tr, Vector3 p, Vector3, Quaternion) { return (tr.LocalPosition() - p).magnitude(); }},
    {"rotation",
     [](engine::Tweens& t, engine::Transform& tr) { return t.PunchRotation(tr, Vector3(0, 0, 20), 0.5f, 7, 1); },
     [](const engine::Transform& tr, Vector3, Vector3, Quaternion q) { return Quaternion::Angle(tr.LocalRotation(), q); }},
};

TEST(Punch, SwingsAwayAndEndsExactlyWhereItBegan) {
  engine::headless::Driver driver;  // 1/64 s frames: enough to see the swings
  for (const PunchCase& c : kPunches) {
    SCOPED_TRACE(c.name);
    engine::GameObject& o = driver.scene().CreateObject(c.name);
    engine::Transform& t = o.transform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({2, 2, 2});
    t.SetLocalRotation(Quaternion::Euler(10, 20, 30));
    Vector3 p = t.LocalPosition(), s = t.LocalScale();
    Quaternion q = t.LocalRotation();
    engine::Tween punch = c.start(driver.scene().Module<engine::Tweens>(), t);
    // The peak is kept because the distance is back at zero once the punch ends. The 0.05 below is
    // under every punch's size: 0.15 on three axes is about 0.26 long, the position moves by 1 and
    // the rotation by 20 degrees.
    float furthest = 0;
    while (punch.IsActive()) {
      driver.Step();
      furthest = std::max(furthest, c.distance(t, p, s, q));
    }
    EXPECT_GT(furthest, 0.05f);
    EXPECT_EQ(t.LocalPosition(), p);
    EXPECT_EQ(t.LocalScale(), s);
    EXPECT_EQ(t.LocalRotation(), q);
  }
}

TEST(PunchOffset, SwingsOutThenBackByTheElasticityAndDiesOut) {
  using engine::detail::PunchOffset;
  Vector3 punch(0, 1, 0);
  // Two swings: out at a quarter, back at three quarters.
  EXPECT_NEAR(PunchOffset(punch, 2, 0.5f, 0.25f).y, 0.75f, 1e-6f);
  // The swing shrinks with the time left: 1 - 0.25 = 0.75 on the way out, then 1 - 0.75 = 0.25
  // times the elasticity on the other side, which is -0.125.
  EXPECT_NEAR(PunchOffset(punch, 2, 0.5f, 0.75f).y, -0.5f * 0.25f, 1e-6f);
  EXPECT_NEAR(PunchOffset(punch, 2, 0, 0.75f).y, 0, 1e-6f);  // no elasticity: never past the start
  EXPECT_EQ(PunchOffset(punch, 2, 1, 0), Vector3::zero());
  EXPECT_EQ(PunchOffset(punch, 2, 1, 1), Vector3::zero());
}

TEST_F(TweenTest, TransformTweensReachTheirEndsAndDieWithTheirObject) {
  engine::Transform& t = object.transform();
  engine::GameObject& child = scene.CreateObject("child", &t);
  // With the parent at x = 10 and growing to scale 2, the child has to end at local (-5, 2.5, 0)
  // to stand at world (0, 5, 0).
  t.SetPosition({10, 0, 0});
  tweens.Scale(t, 2, 0.25f);  // first, so that the child's world move lands after it each frame
  tweens.Move(child.transform(), {0, 5, 0}, 0.25f);
  tweens.LocalRotate(child.transform(), Vector3(0, 90, 0), 0.25f);
  Run(2);
  EXPECT_TRUE(Vector3::Approximately(child.transform().Position(), {0, 5, 0}));
  EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 2));
  EXPECT_LT(Quaternion::Angle(child.transform().LocalRotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);

  tweens.LocalMove(child.transform(), {1, 1, 1}, 1);
  scene.Destroy(object);  // the child goes with it
  // Three frames are 0.375 s of a 1 s move, so the count drops to zero through the destruction and
  // not by finishing.
  Run(3);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace tween_test
