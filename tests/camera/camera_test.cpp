// The following camera (late-step follow, freezes, pull-back, reset) and the billboards.
#include "camera/camera_agent.h"

#include <gtest/gtest.h>

#include <string>

#include "camera/camera_controller.h"
#include "camera/look_as_camera.h"
#include "camera/look_at_camera.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "tests/support/scene_harness.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using haulhold::CameraAgent;

void ExpectNear(Vector3 got, Vector3 want, float tolerance, const std::string& what = "") {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// Moves its object by `step` in every per-frame step.
struct Mover : engine::Component {
  Vector3 step;
  void Update() override { transform().Translate(step); }
};

// The members are initialized in the order they are declared, and AddAgent() uses the constants,
// the scene and all three objects. `agent` must therefore stay last, or it would work on
// references that are not bound yet.
struct CameraScene : ::testing::Test {
  const Vector3 kStart{1, 2, 3};
  const Vector3 kOffset{0, 5, -10};
  hh_test::SceneHarness h;
  GameObject& rig = h.scene().CreateObject("Rig");
  GameObject& cameraObject = h.scene().CreateObject("Main Camera", &rig.transform());
  GameObject& player = h.scene().CreateObject("Player");
  CameraAgent& agent = AddAgent();

  // The camera is placed before the agent is added, because the agent records the placement it is
  // created with. The rig stands at height 1 so that the camera's local and world positions differ
  // and cannot be mistaken for each other.
  CameraAgent& AddAgent() {
    rig.transform().SetPosition({0, 1, 0});
    cameraObject.transform().SetPosition(kStart);
    cameraObject.transform().SetRotation(Quaternion::Euler(30, 15, 0));
    cameraObject.AddComponent<engine::Camera>();
    auto& a = cameraObject.AddComponent<CameraAgent>();
    a.target = &player;
    a.positionOffset = kOffset;
    // The billboards find their camera through this controller, so it is needed even where a test
    // never mentions it.
    h.scene().CreateObject("CameraController").AddComponent<haulhold::CameraController>().camera = &a;
    player.transform().SetPosition({10, 20, 30});
    return a;
  }
  Vector3 Position() const { return cameraObject.transform().Position(); }
  // Worked out afresh on each call, so it moves along with the player.
  Vector3 Goal() const { return player.transform().Position() + kOffset; }
};

TEST_F(CameraScene, FollowsATenthOfTheGapEachFrameExceptOnFrozenAxes) {
  struct Case {
    const char* name;
    bool freezeX, freezeY;
    Vector3 frames[3];  // from (1, 2, 3) towards the goal (10, 25, 20)
  };
  // Each frame closes a tenth of what is left. For x that is 1 + 0.1 * (10 - 1) = 1.9, then 1.9 +
  // 0.1 * 8.1 = 2.71. A frozen axis keeps its starting value while the others go on as if free.
  const Case cases[] = {
      {"free", false, false, {{1.9f, 4.3f, 4.7f}, {2.71f, 6.37f, 6.23f}, {3.439f, 8.233f, 7.607f}}},
      {"freezeX", true, false, {{1, 4.3f, 4.7f}, {1, 6.37f, 6.23f}, {1, 8.233f, 7.607f}}},
      {"freezeY", false, true, {{1.9f, 2, 4.7f}, {2.71f, 2, 6.23f}, {3.439f, 2, 7.607f}}},
  };
  // The table's numbers hold only for this goal, so a changed fixture should stop here rather than
  // fail in every row.
  ASSERT_EQ(Goal(), Vector3(10, 25, 20));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before has moved the camera; each row counts from the same start.
    cameraObject.transform().SetPosition(kStart);
    agent.SetFreezeX(c.freezeX);
    agent.SetFreezeY(c.freezeY);
    for (int frame = 0; frame < 3; ++frame) {
      h.Step();
      ExpectNear(Position(), c.frames[frame], 1e-4f, "frame " + std::to_string(frame + 1));
    }
  }
  // A frozen height stays when the target jumps.
  agent.SetFreezeY(true);
  float height = Position().y;
  player.transform().Translate({0, 50, 0});
  h.Step(5);
  EXPECT_FLOAT_EQ(Position().y, height);
  EXPECT_EQ(agent.Camera(), cameraObject.GetComponent<engine::Camera>());
}

TEST_F(CameraScene, FollowsTheTargetsMoveOfTheSameFrame) {
  // With a share of 1 the whole gap closes every frame. A camera that moved before the player
  // would then trail by exactly one step, (0.5, 0, 2), far beyond the tolerance.
  agent.smoothness = 1;
  player.AddComponent<Mover>().step = {0.5f, 0, 2};
  for (int frame = 0; frame < 3; ++frame) {
    h.Step();
    ExpectNear(Position(), Goal(), 1e-4f, "frame " + std::to_string(frame));
    EXPECT_TRUE(agent.IsOnTarget());
  }
}

TEST_F(CameraScene, StandsStillWithoutATargetOrWhenDeactivated) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; they get the fixture
    // as an argument.
    void (*set)(CameraScene&);
  };
  const Case cases[] = {
      {"no target", [](CameraScene& f) { f.agent.target = nullptr; }},
      {"deactivated", [](CameraScene& f) { f.agent.Deactivate(); }},
      {"target destroyed", [](CameraScene& f) { f.h.scene().Destroy(f.player); }},
  };
  h.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(*this);
    h.Step();  // a destroyed target is gone at the end of this frame
    Vector3 before = Position();
    h.Step(3);
    // Compared exactly, without a tolerance: even a slow creep would be a failure.
    EXPECT_EQ(Position(), before);
    EXPECT_FALSE(agent.IsOnTarget());
    agent.Activate();
  }
}

TEST_F(CameraScene, ThePullBackSettlesItsDistanceOverTheFollowShareBehind) {
  struct Case {
    float smoothness;
    float behind;  // how far behind the goal it settles, along the view direction
  };
  // The camera settles where the share of the gap it closes in a frame equals the push back of
  // that frame: behind = distance / smoothness. With a distance of 2 that is 2 / 1 = 2, 2 / 0.5 =
  // 4 and 2 / 0.1 = 20.
  for (Case c : {Case{1, 2}, Case{0.5f, 4}, Case{0.1f, 20}}) {
    SCOPED_TRACE(c.smoothness);
    cameraObject.transform().SetPosition(kStart);
    agent.ResetDistance();
    agent.smoothness = c.smoothness;
    agent.distanceSmoothness = 1;
    // Setting, increasing and decreasing add up: 1.5 + 1 - 0.5 = 2.
    agent.SetDistance(1.5f);
    agent.IncreaseDistance(1);
    agent.DecreaseDistance(0.5f);
    // At the slowest share, 0.1, the error shrinks to 0.9 of itself each frame; after 300 frames
    // nothing measurable is left.
    h.Step(300);
    EXPECT_FLOAT_EQ(agent.Distance(), 2);
    ExpectNear(Position(), Goal() - cameraObject.transform().Forward() * c.behind, 1e-3f);
  }
  // The pull-back eases in by its own share.
  cameraObject.transform().SetPosition(kStart);
  agent.ResetDistance();
  // The reset clears both the field and the eased value at once, with no frame in between.
  EXPECT_EQ(agent.distance, 0);
  EXPECT_EQ(agent.Distance(), 0);
  agent.distanceSmoothness = 0.25f;
  agent.SetDistance(4);
  h.Step(2);
  // A quarter of the way to 4 gives 1 in the first frame; a quarter of the remaining 3 adds 0.75
  // in the second.
  EXPECT_FLOAT_EQ(agent.Distance(), 1 + 0.75f);
}

TEST_F(CameraScene, ResetCameraRestoresThePlacementItWasCreatedWith) {
  h.Step();
  EXPECT_TRUE(agent.IsActive());
  // Taken as copies, to compare with after the camera has been moved and turned.
  Vector3 local = agent.initialPositionRotation.first;
  Quaternion rotation = agent.initialPositionRotation.second;
  ExpectNear(local, kStart - Vector3{0, 1, 0}, 1e-5f, "recorded in the parent's space");
  agent.SetDistance(3);
  h.Step(20);
  // Following is switched off before the reset, or the next step would pull the camera away from
  // the restored place again.
  agent.Deactivate();
  cameraObject.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  float pulledBack = agent.Distance();
  ASSERT_GT(pulledBack, 0);

  agent.ResetCamera();
  // Exact equality, since the recorded values are put back as they are and not computed anew.
  EXPECT_EQ(cameraObject.transform().LocalPosition(), local);
  EXPECT_EQ(cameraObject.transform().LocalRotation(), rotation);
  EXPECT_FALSE(agent.IsActive()) << "following stays off";
  EXPECT_EQ(agent.Distance(), pulledBack) << "the pull-back stays";
  h.Step();
  EXPECT_EQ(cameraObject.transform().LocalPosition(), local);
}

TEST_F(CameraScene, BillboardsFaceTheCameraOrTurnTheSameWay) {
  h.scene().Start();
  agent.Deactivate();  // the camera holds still
  GameObject& label = h.scene().CreateObject("label");
  label.transform().SetPosition({-4, 0, 6});
  label.AddComponent<haulhold::LookAtCamera>();
  GameObject& icon = h.scene().CreateObject("icon");
  icon.transform().SetPosition({7, 1, 2});
  icon.AddComponent<haulhold::LookAsCamera>();
  h.Step();

  const engine::Transform& cam = cameraObject.transform();
  ExpectNear(label.transform().Forward(), (cam.Position() - label.transform().Position()).normalized(), 1e-5f,
             "points at the camera");
  ExpectNear(icon.transform().Rotation() * Vector3::forward(), cam.Forward(), 1e-5f, "turned as the camera");
  for (GameObject* o : {&label, &icon}) {
    // A level right side and an up side above the horizon mean that the object is not rolled. For
    // the icon this holds because the fixture gives the camera a roll of 0.
    EXPECT_NEAR(o->transform().Right().y, 0, 1e-5f) << o->Name() << " keeps the world's up";
    EXPECT_GT(o->transform().Up().y, 0) << o->Name();
  }

  // Without the controller's camera they stay as they are.
  Quaternion kept = label.transform().Rotation();
  h.scene().Destroy(*h.scene().Find("CameraController"));
  // Destruction takes effect at the end of a frame, so the instance is only gone after this step.
  h.Step();
  EXPECT_EQ(haulhold::CameraController::Instance(), nullptr);
  // Moved far away, so that a label still facing the camera would have to turn visibly.
  cameraObject.transform().SetPosition({50, 50, 50});
  h.Step();
  EXPECT_EQ(label.transform().Rotation(), kept);
}

}  // namespace
