// The character mover on the ground, against walls, and switched off.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless/driver.h"

namespace {

using engine::CharacterController;
using engine::GameObject;
using engine::Vector3;

struct MoverTest : ::testing::Test {
  MoverTest() {
    scene().Start();
    // The island's floor: a large solid box whose top is at y = 0.
    Box("ground", {0, -0.5f, 0}, {60, 1, 60});
  }
  engine::Scene& scene() { return driver.scene(); }
  GameObject& Box(const char* name, Vector3 at, Vector3 size) {
    GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>(size);
    return o;
  }
  CharacterController& Character(Vector3 at) {
    GameObject& o = scene().CreateObject("character");
    o.transform().SetPosition(at);
    return o.AddComponent<CharacterController>();
  }
  // `frames` frames, each calling SimpleMove once, as a controller's Update would.
  void Run(CharacterController& c, Vector3 speed, int frames) {
    for (int i = 0; i < frames; ++i) {
      driver.Step();
      c.SimpleMove(speed);
    }
  }

  engine::headless::Driver driver;  // 1/64 s frames
};

TEST_F(MoverTest, FallsOnlyWhileMovingAndStandsOnTheGround) {
  CharacterController& c = Character({0, 3, 0});
  driver.RunFrames(20);
  EXPECT_EQ(c.transform().Position().y, 3) << "gravity acts only inside SimpleMove";
  Run(c, {}, 64);
  EXPECT_NEAR(c.transform().Position().y, 0, 0.01);
  EXPECT_TRUE(c.IsGrounded());
  EXPECT_NEAR(c.Velocity().magnitude(), 0, 0.5);
  // Running on flat ground keeps the height and reports the horizontal velocity.
  Run(c, {2, 5, 0}, 64);
  EXPECT_NEAR(c.transform().Position().x, 2, 0.01);
  EXPECT_NEAR(c.transform().Position().y, 0, 0.01);
  EXPECT_NEAR(c.Velocity().x, 2, 0.01);
  EXPECT_NEAR(c.Velocity().z, 0, 1e-4);
  EXPECT_TRUE(c.IsGrounded());
}

TEST_F(MoverTest, SlidesAlongAWallInsteadOfEnteringIt) {
  Box("wall", {3, 1, 0}, {1, 2, 20});  // its face at x = 2.5
  CharacterController& c = Character({0, 0, 0});
  Run(c, {4, 0, 4}, 64);  // one second towards the wall, diagonally
  Vector3 p = c.transform().Position();
  EXPECT_NEAR(p.x, 2.0f, 0.02f) << "stops a radius short of the face";
  EXPECT_NEAR(p.z, 4.0f, 0.05f) << "keeps the part of the motion along the wall";
  EXPECT_NEAR(p.y, 0, 0.01);
  EXPECT_NEAR(c.Velocity().x, 0, 0.05);
  EXPECT_NEAR(c.Velocity().z, 4, 0.05);
  // Straight into it, fast: still never through.
  Run(c, {40, 0, 0}, 16);
  EXPECT_LT(c.transform().Position().x, 2.01f);
}

TEST_F(MoverTest, ASwitchedOffMoverDoesNotMoveAndBlocksNobody) {
  CharacterController& still = Character({2, 0, 0});
  CharacterController& walker = Character({0, 0, 0});
  still.SetEnabled(false);
  Vector3 before = still.transform().Position();
  EXPECT_FALSE(still.SimpleMove({1, 0, 0}));
  EXPECT_EQ(still.transform().Position(), before);
  Run(walker, {4, 0, 0}, 64);
  EXPECT_NEAR(walker.transform().Position().x, 4, 0.02) << "walked through the switched-off one";
  still.SetEnabled(true);
  Run(walker, {-4, 0, 0}, 64);
  EXPECT_NEAR(walker.transform().Position().x, 3, 0.02) << "blocked by it again";
}

}  // namespace
