// Navigation agents on a small island: paths around obstacles, destinations off the
// mesh, the pending path, velocity, stopping and several agents at one point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/headless/driver.h"

namespace {

using engine::GameObject;
using engine::NavMeshAgent;
using engine::Vector3;

constexpr int kGround = 0, kObstacle = 1;
const Vector3 kBotSpot{10, 0, -10};

struct Box {
  Vector3 center, size;
  int layer;
};

// A level: a 30 x 30 floor with its top at y = 0 and the given boxes on it.
engine::PrefabRef Level(std::vector<Box> boxes) {
  return engine::MakePrefab("level", [boxes](GameObject& root) {
    auto& surface = root.AddComponent<engine::NavMeshSurface>();
    surface.walkableLayers = 1u << kGround;
    surface.obstacleLayers = 1u << kObstacle;
    std::vector<Box> all = boxes;
    all.insert(all.begin(), Box{{0, -0.5f, 0}, {30, 1, 30}, kGround});
    for (const Box& b : all) {
      GameObject& o = root.scene().CreateObject("box", &root.transform());
      o.SetLayer(b.layer);
      o.transform().SetLocalPosition(b.center);
      o.AddComponent<engine::BoxCollider>(b.size);
    }
    // A bot of the level, its mover still on while the mesh is built: no obstacle.
    GameObject& bot = root.scene().CreateObject("bot", &root.transform());
    bot.SetLayer(kObstacle);
    bot.transform().SetLocalPosition(kBotSpot);
    bot.AddComponent<engine::CharacterController>();
    bot.AddComponent<NavMeshAgent>();
  });
}

struct AgentTest : ::testing::Test {
  engine::Scene& scene() { return driver.scene(); }
  GameObject& Spawn(std::vector<Box> boxes) {
    scene().Start();
    return scene().Instantiate(*Level(std::move(boxes)), {}, {});
  }
  NavMeshAgent& Agent(Vector3 at) {
    GameObject& o = scene().CreateObject("agent");
    o.transform().SetPosition(at);
    return o.AddComponent<NavMeshAgent>();
  }
  // Frames until `done` holds (checked after each), at most `frames`.
  bool RunUntil(const std::function<bool()>& done, int frames = 64 * 20) { return driver.RunUntil(done, frames); }
  static bool Arrived(const NavMeshAgent& a) { return !a.PathPending() && a.RemainingDistance() <= 0.1f; }
  static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

  engine::headless::Driver driver;  // 1/64 s frames
};

TEST_F(AgentTest, WalksAroundAWallToItsDestination) {
  // A wall across the middle, open at z > 6.
  Spawn({{{0, 1, -3}, {1, 2, 18}, kObstacle}});
  NavMeshAgent& agent = Agent({-8, 0, 0});
  Vector3 target{8, 0, 0};
  ASSERT_TRUE(agent.SetDestination(target));
  float walked = 0, inWall = 0;
  Vector3 last = agent.transform().Position();
  ASSERT_TRUE(RunUntil([&] {
    Vector3 p = agent.transform().Position();
    walked += Flat(p, last);
    last = p;
    if (std::fabs(p.x) < 0.5f && p.z < 6) ++inWall;
    return Arrived(agent);
  }));
  EXPECT_LE(Flat(agent.transform().Position(), target), 0.1f);
  EXPECT_EQ(inWall, 0);
  // Around the end of the wall at z = 6, not straight through.
  float around = 2 * std::hypot(8.0f, 6.5f);
  EXPECT_GT(walked, around - 0.5f);
  EXPECT_LT(walked, around + 2.0f);
}

TEST_F(AgentTest, TheLevelsOwnMoversAndAgentsAreNoObstacles) {
  Spawn({});
  auto mesh = scene().Module<engine::Navigation>().MeshAt(kBotSpot);
  ASSERT_TRUE(mesh);
  Vector3 nearest;
  ASSERT_TRUE(mesh->SamplePosition(kBotSpot, nearest));
  EXPECT_LE(Flat(nearest, kBotSpot), 0.01f);
}

TEST_F(AgentTest, TheRemainingDistanceRunsAlongThePath) {
  Spawn({{{0, 1, -3}, {1, 2, 18}, kObstacle}});
  NavMeshAgent& agent = Agent({-8, 0, 0});
  agent.SetDestination({8, 0, 0});
  driver.Step();
  float along = scene().Module<engine::Navigation>().MeshCount() ? agent.RemainingDistance() : 0;
  EXPECT_GT(along, 2 * std::hypot(8.0f, 6.5f) - 0.5f);
  EXPECT_GT(along, 16.0f) << "longer than the straight line";
}

TEST_F(AgentTest, APathIsPendingFromTheRequestUntilTheNextCrowdStep) {
  Spawn({{{0, 1, -3}, {1, 2, 18}, kObstacle}});
  NavMeshAgent& agent = Agent({-8, 0, 0});
  driver.Step();
  EXPECT_FALSE(agent.PathPending());
  EXPECT_FALSE(agent.HasPath());
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  EXPECT_TRUE(agent.PathPending());
  driver.Step();
  EXPECT_FALSE(agent.PathPending());
  EXPECT_TRUE(agent.HasPath());
  // A new destination while walking: pending again, the old path still followed.
  Vector3 before = agent.transform().Position();
  ASSERT_TRUE(agent.SetDestination({-8, 0, 8}));
  EXPECT_TRUE(agent.PathPending());
  driver.Step();
  EXPECT_FALSE(agent.PathPending());
  EXPECT_GT(Flat(agent.transform().Position(), before), 0);
}

TEST_F(AgentTest, ADestinationOffTheMeshGoesToItsNearestPoint) {
  // An obstacle, and a second floor that no path reaches.
  Spawn({{{0, 1, 0}, {4, 2, 4}, kObstacle}, {{0, -0.5f, 40}, {10, 1, 10}, kGround}});
  struct Case {
    Vector3 asked;
    bool reachable;
    Vector3 expected;
  } cases[] = {
      // Inside the obstacle: the nearest edge of the hole around it, a radius (and
      // a cell of voxel rounding) off its face at z = 2.
      {{0, 0, 0.5f}, true, {0, 0, 2.75f}},
      // Beyond the edge of the floor (at 15, eroded by the radius and the ledge).
      {{0, 0, -40}, true, {0, 0, -14.25f}},
      // On the floor no path reaches: as near as the search gets, and it ends there.
      {{0, 0, 40}, false, {}},
  };
  for (const Case& c : cases) {
    NavMeshAgent& agent = Agent({-10, 0, 8});
    ASSERT_TRUE(agent.SetDestination(c.asked));
    ASSERT_TRUE(RunUntil([&] { return Arrived(agent); })) << c.asked.z;
    Vector3 p = agent.transform().Position();
    if (c.reachable) {
      EXPECT_LE(Flat(p, c.expected), 0.35f) << c.asked.z;
    }
    EXPECT_LE(Flat(agent.Destination(), p), 0.1f) << c.asked.z;
    EXPECT_LT(p.z, 15) << c.asked.z;
    scene().Destroy(agent.gameObject());
  }
}

TEST_F(AgentTest, SettingTheVelocityKeepsThePath) {
  Spawn({});
  NavMeshAgent& agent = Agent({-8, 0, 0});
  agent.SetDestination({8, 0, 0});
  driver.RunFrames(64);
  EXPECT_NEAR(agent.Velocity().magnitude(), agent.Speed(), 0.05f);
  // Braking as a paying bot does: 60 % of the velocity left each frame.
  for (int i = 0; i < 8; ++i) {
    agent.SetVelocity(Vector3::Lerp(agent.Velocity(), Vector3::zero(), 0.4f));
    EXPECT_LT(agent.Velocity().magnitude(), agent.Speed() * 0.61f);
    driver.Step();
  }
  EXPECT_LT(agent.Velocity().magnitude(), agent.Speed() * 0.5f);
  EXPECT_TRUE(agent.HasPath());
  ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }));
  EXPECT_LE(Flat(agent.transform().Position(), {8, 0, 0}), 0.1f);
}

TEST_F(AgentTest, StopsWhereItsStoppingDistanceBegins) {
  Spawn({});
  NavMeshAgent& agent = Agent({-8, 0, 0});
  agent.SetStoppingDistance(2);
  agent.SetDestination({8, 0, 0});
  driver.RunFrames(64 * 8);
  EXPECT_LT(agent.Velocity().magnitude(), 0.01f);
  EXPECT_LE(agent.RemainingDistance(), 2.0f);
  EXPECT_GT(agent.RemainingDistance(), 1.0f);
}

TEST_F(AgentTest, ASwitchedOffAgentStaysAndTakesNoDestination) {
  Spawn({});
  NavMeshAgent& agent = Agent({-8, 0, 0});
  agent.SetDestination({8, 0, 0});
  driver.RunFrames(32);
  agent.SetEnabled(false);
  Vector3 stopped = agent.transform().Position();
  driver.RunFrames(32);
  EXPECT_EQ(agent.transform().Position(), stopped);
  engine::LogCapture log;
  EXPECT_FALSE(agent.SetDestination({8, 0, 0}));
  EXPECT_EQ(log.Count("switched off", engine::LogLevel::Warning), 1);
  agent.SetEnabled(true);
  EXPECT_TRUE(agent.SetDestination({8, 0, 0}));
  ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }));
}

TEST_F(AgentTest, ThreeAgentsSentToOnePointAllGetWithinATenth) {
  Spawn({});
  std::vector<NavMeshAgent*> agents{&Agent({-8, 0, -2}), &Agent({-8, 0, 0}), &Agent({-8, 0, 2})};
  Vector3 target{6, 0, 0};
  for (auto* a : agents) a->SetDestination(target);
  float closestOnTheWay = INFINITY;
  ASSERT_TRUE(RunUntil([&] {
    bool far = true;
    for (auto* a : agents) far = far && Flat(a->transform().Position(), target) > 3;
    if (far)
      for (size_t i = 0; i < agents.size(); ++i)
        for (size_t j = i + 1; j < agents.size(); ++j)
          closestOnTheWay =
              std::min(closestOnTheWay, Flat(agents[i]->transform().Position(), agents[j]->transform().Position()));
    return std::all_of(agents.begin(), agents.end(), [](auto* a) { return Arrived(*a); });
  }));
  for (auto* a : agents) EXPECT_LE(Flat(a->transform().Position(), target), 0.1f);
  EXPECT_GT(closestOnTheWay, 0.9f) << "they keep apart until the last stretch";
}

TEST_F(AgentTest, AgentsJoinTheLevelThatReplacesTheOldOneAtTheSamePlace) {
  GameObject& old = Spawn({});
  driver.Step();
  scene().Destroy(old);
  scene().Instantiate(*Level({}), {}, {});
  NavMeshAgent& agent = Agent({-8, 0, 0});
  agent.SetDestination({8, 0, 0});
  driver.Step();  // the old level and its mesh are gone now
  EXPECT_EQ(scene().Module<engine::Navigation>().MeshCount(), 1u);
  ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }));
}

TEST_F(AgentTest, AnAgentMovesByItselfForTriggers) {
  struct Counter : engine::Component {
    int enters = 0;
    void OnTriggerEnter(engine::Collider&) override { ++enters; }
  };
  Spawn({});
  GameObject& item = scene().CreateObject("item");
  item.transform().SetPosition({0, 0.5f, 0});
  item.AddComponent<engine::SphereCollider>(0.5f).SetIsTrigger(true);
  Counter& counter = item.AddComponent<Counter>();
  NavMeshAgent& agent = Agent({-8, 0, 0});
  agent.gameObject().AddComponent<engine::SphereCollider>(0.5f, Vector3{0, 0.5f, 0});
  agent.SetDestination({8, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return counter.enters > 0; }));
  EXPECT_EQ(counter.enters, 1);
}

// Warp puts the agent at the mesh point nearest to where it is sent and drops its path;
// off the mesh it is no agent any more until it is back over one.
TEST_F(AgentTest, WarpPlacesTheAgentOnTheMeshAndDropsItsPath) {
  Spawn({});
  NavMeshAgent& agent = Agent({-8, 0, 0});
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  driver.RunFrames(8);
  ASSERT_TRUE(agent.HasPath());

  EXPECT_TRUE(agent.Warp({3, 0.4f, -5}));
  Vector3 at = agent.transform().Position();
  EXPECT_NEAR(Flat(at, {3, 0, -5}), 0, 1e-3f);
  EXPECT_NEAR(at.y, 0, 0.2f) << "on the floor";
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());
  EXPECT_FALSE(agent.PathPending());
  EXPECT_EQ(agent.RemainingDistance(), 0);
  driver.RunFrames(16);
  EXPECT_LT(Flat(agent.transform().Position(), at), 0.05f) << "no path, no walk";

  // From there to a new destination.
  ASSERT_TRUE(agent.SetDestination({-3, 0, 5}));
  ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }));

  // Far off the mesh: placed there, but not on a mesh.
  engine::LogCapture log;
  EXPECT_FALSE(agent.Warp({200, 0, 200}));
  EXPECT_EQ(agent.transform().Position(), Vector3(200, 0, 200));
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
  EXPECT_EQ(log.Count("not on a navigation mesh", engine::LogLevel::Warning), 1);
  EXPECT_TRUE(agent.Warp({0, 0, 0}));
  EXPECT_TRUE(agent.IsOnNavMesh());

  agent.SetEnabled(false);
  EXPECT_FALSE(agent.Warp({1, 0, 1})) << "a switched-off agent";
  EXPECT_FALSE(agent.IsOnNavMesh());
}

TEST_F(AgentTest, ResetPathStopsTheWalkAndAnotherDestinationStartsAnother) {
  Spawn({});
  NavMeshAgent& agent = Agent({-8, 0, 0});
  // Dropped before its path was found: it never sets out.
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  agent.ResetPath();
  EXPECT_FALSE(agent.PathPending());
  driver.RunFrames(16);
  EXPECT_LT(Flat(agent.transform().Position(), {-8, 0, 0}), 0.05f);

  // Dropped halfway: it brakes and stands, with nothing left to walk.
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  driver.RunFrames(64);
  ASSERT_GT(agent.Velocity().magnitude(), 1.0f);
  agent.ResetPath();
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), 0);
  driver.RunFrames(64);
  Vector3 stood = agent.transform().Position();
  EXPECT_LT(agent.Velocity().magnitude(), 0.01f);
  driver.RunFrames(16);
  EXPECT_LT(Flat(agent.transform().Position(), stood), 1e-3f);
  EXPECT_LT(stood.x, 6.0f) << "it did not walk on to the old destination";

  ASSERT_TRUE(agent.SetDestination({-3, 0, 5}));
  ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }));
}

TEST_F(AgentTest, IsOnNavMeshWhileSwitchedOnOverAMesh) {
  NavMeshAgent& early = Agent({-8, 0, 0});
  scene().Start();
  driver.Step();
  EXPECT_FALSE(early.IsOnNavMesh()) << "no level yet";
  GameObject& level = Spawn({});
  driver.Step();
  EXPECT_TRUE(early.IsOnNavMesh()) << "joins the mesh as soon as it exists";
  NavMeshAgent& away = Agent({300, 0, 0});
  driver.Step();
  EXPECT_FALSE(away.IsOnNavMesh());
  early.SetEnabled(false);
  EXPECT_FALSE(early.IsOnNavMesh());
  early.SetEnabled(true);
  EXPECT_TRUE(early.IsOnNavMesh());
  scene().Destroy(level);
  driver.Step();
  EXPECT_FALSE(early.IsOnNavMesh()) << "its mesh went with the level";
}

// Agents are switched off and on as bots pause: the overlaps of their object stay as
// they are, so a building never hears a bot leave and come in again.
TEST_F(AgentTest, SwitchingAnAgentOffAndOnLeavesItsObjectsOverlaps) {
  struct Journal : engine::Component {
    std::vector<std::string> lines;
    void OnTriggerEnter(engine::Collider&) override { lines.push_back("enter"); }
    void OnTriggerStay(engine::Collider&) override { lines.push_back("stay"); }
    void OnTriggerExit(engine::Collider&) override { lines.push_back("exit"); }
  };
  scene().time().fixedDeltaTime = 1.0 / 64;  // a physics step per frame
  Spawn({});
  GameObject& building = scene().CreateObject("building");
  building.transform().SetPosition({-8, 0.5f, 0});
  building.AddComponent<engine::SphereCollider>(1.0f).SetIsTrigger(true);
  Journal& journal = building.AddComponent<Journal>();
  NavMeshAgent& agent = Agent({-8, 0, 0});
  agent.gameObject().AddComponent<engine::SphereCollider>(0.5f, Vector3{0, 0.5f, 0});
  driver.Step();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"enter"}));

  journal.lines.clear();
  agent.SetEnabled(false);
  driver.Step();
  agent.SetEnabled(true);
  driver.Step();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"stay", "stay"}));
}

}  // namespace
