// The character mover on the ground, against walls, and switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/scene.h"
#include "engine/math/mathf.h"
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

// Ramps: a slope under the limit is walked up and stood on; a steeper one is a wall the
// mover neither climbs nor stands on.
TEST_F(MoverTest, WalksUpSlopesUnderTheLimitAndNotUpSteeperOnes) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (Case c : {Case{20, true}, Case{40, true}, Case{50, false}, Case{70, false}}) {
    SCOPED_TRACE(c.degrees);
    // A ramp rising towards +x from x = 2, its lower edge sunk into the floor.
    GameObject& ramp = Box("ramp", {0, 0, 0}, {20, 1, 6});
    float r = c.degrees * engine::Mathf::Deg2Rad;
    ramp.transform().SetRotation(engine::Quaternion::Euler(0, 0, c.degrees));
    ramp.transform().SetPosition({2 + 10 * std::cos(r) + 0.5f * std::sin(r), 10 * std::sin(r) - 0.5f * std::cos(r), 0});
    CharacterController& mover = Character({0, 0, 0});
    Run(mover, {3, 0, 0}, 128);  // two seconds towards it
    Vector3 p = mover.transform().Position();
    if (c.climbs) {
      EXPECT_GT(p.x, 3.5f) << "up the ramp";
      // The round foot touches the slope uphill of the origin, which rides r (1/cos - 1) above it.
      EXPECT_NEAR(p.y, (p.x - 2) * std::tan(r) + 0.5f * (1 / std::cos(r) - 1), 0.05f) << "on its surface";
      EXPECT_TRUE(mover.IsGrounded());
      EXPECT_TRUE(mover.Flags() & engine::CollidedBelow);
    } else {
      EXPECT_LT(p.x, 2.6f) << "held at its foot";
      EXPECT_LT(p.y, 0.3f);
    }
    scene().Destroy(ramp);
    scene().Destroy(mover.gameObject());
    driver.Step();
  }
}

// Steps: an edge lower than about the capsule's radius is ridden over, a taller one blocks.
TEST_F(MoverTest, RidesOverLowStepsAndStopsAtTallOnes) {
  struct Case {
    float height;
    bool over;
  };
  for (Case c : {Case{0.1f, true}, Case{0.3f, true}, Case{0.7f, false}, Case{1.2f, false}}) {
    SCOPED_TRACE(c.height);
    GameObject& step = Box("step", {5, c.height / 2, 0}, {6, c.height, 6});  // from x = 2 to 8
    CharacterController& mover = Character({0, 0, 0});
    Run(mover, {3, 0, 0}, 96);  // a second and a half
    Vector3 p = mover.transform().Position();
    if (c.over) {
      EXPECT_GT(p.x, 4) << "onto it";
      EXPECT_NEAR(p.y, c.height, 0.05f) << "standing on top";
      EXPECT_TRUE(mover.IsGrounded());
    } else {
      EXPECT_NEAR(p.x, 1.5f, 0.05f) << "a radius short of its face";
      EXPECT_NEAR(p.y, 0, 0.05f);
      EXPECT_TRUE(mover.Flags() & engine::CollidedSides);
    }
    scene().Destroy(step);
    scene().Destroy(mover.gameObject());
    driver.Step();
  }
}

TEST_F(MoverTest, CollisionFlagsNameTheSidesTouched) {
  Box("wall", {3, 1, 0}, {1, 2, 20});    // its face at x = 2.5
  Box("ceiling", {0, 2.6f, 0}, {2, 0.4f, 2});  // its underside at y = 2.4, over the start
  CharacterController& c = Character({0, 0, 0});
  Run(c, {}, 8);
  struct Case {
    const char* name;
    Vector3 from, motion;
    int flags;
  };
  const Case cases[] = {
      {"standing", {1, 0, 0}, {0, -0.1f, 0}, engine::CollidedBelow},
      {"into the wall", {1.6f, 0, 0}, {1, -0.1f, 0}, engine::CollidedSides | engine::CollidedBelow},
      {"up into the ceiling", {0, 0, 0}, {0, 1, 0}, engine::CollidedAbove},
      {"in the air", {1, 0.2f, 0}, {0, 0.1f, 0}, engine::CollidedNone},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c.transform().SetPosition(k.from);
    driver.Step();
    EXPECT_EQ(static_cast<int>(c.Move(k.motion)), k.flags);
    EXPECT_EQ(static_cast<int>(c.Flags()), k.flags);
    EXPECT_EQ(c.IsGrounded(), (k.flags & engine::CollidedBelow) != 0);
  }
  // Moving up into the ceiling stops with the capsule's top at its underside.
  c.transform().SetPosition({0, 0.3f, 0});
  driver.Step();
  EXPECT_EQ(c.Move({0, 0.5f, 0}) & engine::CollidedAbove, engine::CollidedAbove);
  EXPECT_NEAR(c.transform().Position().y, 0.4f, 0.01f) << "held under it";
}

// Standing still, a mover asks the world nothing while nothing solid round it
// changes, and moves as before the moment something does.
TEST_F(MoverTest, StandingStillAsksNothingUntilSomethingNearChanges) {
  struct Case {
    const char* name;
    std::function<void(MoverTest&, CharacterController&, GameObject& floor)> change;
    float y;  // where the mover stands 64 frames later
  };
  const Case cases[] = {
      {"nothing", [](auto&, auto&, auto&) {}, 2},
      {"a solid comes far off", [](auto& t, auto&, auto&) { t.Box("far", {20, 0.5f, 20}, {1, 1, 1}); }, 2},
      {"the floor switched off", [](auto&, auto&, GameObject& f) { f.GetComponent<engine::BoxCollider>()->SetEnabled(false); }, 0},
      {"the floor deactivated", [](auto&, auto&, GameObject& f) { f.SetActive(false); }, 0},
      {"the floor a trigger now", [](auto&, auto&, GameObject& f) { f.GetComponent<engine::BoxCollider>()->SetIsTrigger(true); }, 0},
      {"the floor destroyed", [](auto& t, auto&, GameObject& f) { t.scene().Destroy(f); }, 0},
      {"the floor lowered", [](auto&, auto&, GameObject& f) { f.transform().SetPosition({0, 0.5f, 0}); }, 1},
      {"the floor raised into it", [](auto&, auto&, GameObject& f) { f.transform().SetPosition({0, 2.3f, 0}); }, 2.8f},
      {"the mover put higher", [](auto&, CharacterController& c, auto&) { c.transform().SetPosition({0, 2.5f, 0}); }, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A platform over the ground: its top at y = 2, the ground's at 0.
    GameObject& floor = Box("platform", {0, 1.5f, 0}, {4, 1, 4});
    engine::Ref<GameObject> platform(floor);
    CharacterController& c = Character({0, 2.2f, 0});
    auto& world = engine::PhysicsWorld::Of(scene());
    Run(c, {}, 32);
    EXPECT_NEAR(c.transform().Position().y, 2, 0.01);
    const uint64_t asked = world.MoverQueries();
    Run(c, {}, 8);
    EXPECT_EQ(world.MoverQueries(), asked) << "standing still";
    EXPECT_TRUE(c.IsGrounded());
    EXPECT_EQ(c.Velocity(), Vector3{});

    k.change(*this, c, floor);
    Run(c, {}, 64);
    EXPECT_NEAR(c.transform().Position().y, k.y, 0.02);
    EXPECT_TRUE(c.IsGrounded());
    const uint64_t after = world.MoverQueries();
    Run(c, {}, 8);
    EXPECT_EQ(world.MoverQueries(), after) << "standing again";
    // Walking off asks again at once.
    Run(c, {1, 0, 0}, 1);
    EXPECT_EQ(world.MoverQueries(), after + 1);
    scene().Destroy(c.gameObject());
    if (GameObject* f = platform.Get()) scene().Destroy(*f);  // one case destroyed it already
    driver.Step();
  }
}

}  // namespace
