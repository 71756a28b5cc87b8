// The ground a template describes, as the level builds it: walkable where the file puts
// ground (islands off their lakes, bridge decks) and nowhere else, walls that open only
// where a bridge lands, and one navigation mesh across the bridge.
#include <gtest/gtest.h>

#include <string>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/physics_world.h"
#include "game/flow/level.h"
#include "game/flow/levels_generator.h"
#include "scene/level_builder.h"
#include "scene/level_loader.h"
#include "scene/level_scene.h"
#include "tests/support/assets.h"
#include "tests/support/scene_harness.h"

namespace {

using engine::Vector3;

// A round island with a lake off its middle, and a square one to its east, joined by
// a bridge 3 wide that lands on each 1 inside its grass; Red plays on the far island.
constexpr const char* kTwoIslands = R"({
  "island": {"width": 24, "depth": 24, "cornerRadius": 12, "lakes": [{"center": [-3, 3], "radius": 4}]},
  "moreIslands": [{"width": 16, "depth": 16, "cornerRadius": 3, "center": [32, 0]}],
  "bridges": [{"from": [11, 0], "to": [25, 0], "width": 3}],
  "spawn": {"position": [0, -6]},
  "buildings": [
    {"id": "t-blue", "kind": "tower", "fractions": ["Blue"], "position": [4, -6],
     "levels": [{"price": {"wood": 2}}, {}], "towerLevels": [0.2, 0.3], "areaScale": 40},
    {"id": "t-red", "kind": "tower", "fractions": ["Red"], "position": [34, 3],
     "levels": [{"price": {"wood": 2}}, {}], "towerLevels": [0.2, 0.3], "areaScale": 40}
  ],
  "bots": [{"fraction": "Red", "tower": "t-red", "position": [30, -3]}]
})";

class BuiltGround : public ::testing::Test {
 protected:
  void SetUp() override {
    auto settings = haulhold::LoadGameSettings(hh_test::Assets() / "game.json");
    ASSERT_TRUE(settings) << settings.error.Line();
    auto level = haulhold::ReadLevel(kTwoIslands, "two.json");
    ASSERT_TRUE(level) << level.error.Line();
    haulhold::GameData game{*settings.data, {*level.data}, {}};
    std::string error;
    ASSERT_TRUE(haulhold::BuildLevelScene(h.scene(), game, {"two", false}, error)) << error;
    h.Step();
    auto* live = haulhold::LevelsGenerator::Instance()->CurrentLevel();
    ASSERT_NE(live, nullptr);
    mesh = live->GetComponent<engine::NavMeshSurface>()->Mesh();
    ASSERT_NE(mesh, nullptr);
  }

  // A walker's ball at knee height swept along the ground: what solid it meets first.
  bool Blocked(Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    auto hits = engine::PhysicsWorld::Of(h.scene())
                    .SphereCastAll(from + Vector3{0, 0.5f, 0}, 0.3f, d.normalized(), d.magnitude(),
                                   1u << haulhold::kObstacleLayer);
    return !hits.empty();
  }

  hh_test::SceneHarness h;
  std::shared_ptr<engine::NavMesh> mesh;
};

TEST_F(BuiltGround, IsWalkableWhereTheFilePutsGroundAndNowhereElse) {
  struct Case {
    Vector3 at;
    bool walkable;
  } cases[] = {
      {{0, 0, -6}, true},   // the spawn
      {{6, 0, 6}, true},    // beside the lake
      {{-3, 0, 3}, false},  // the lake's middle
      {{-3, 0, 6}, false},  // inside its shore
      {{18, 0, 0}, true},   // the deck, over the water
      {{18, 0, 3}, false},  // the water beside it
      {{32, 0, 5}, true},   // the far island
      {{0, 0, 14}, false},  // the sea
  };
  for (const Case& c : cases) {
    Vector3 nearest;
    bool found = mesh->SamplePosition(c.at, nearest, 0.6f);
    bool walkable = found && Vector3{nearest.x - c.at.x, 0, nearest.z - c.at.z}.magnitude() < 0.3f;
    EXPECT_EQ(walkable, c.walkable) << c.at.x << ", " << c.at.z;
  }
}

TEST_F(BuiltGround, OneMeshRunsOverTheBridgeAndItsShoresOpenOnlyThere) {
  const Vector3 home{0, 0, -6}, far{32, 0, 5};
  auto path = mesh->FindPath(home, far);
  ASSERT_GE(path.size(), 2u);
  EXPECT_LT((path.back() - far).magnitude(), 0.3f) << "the path reaches the far island";
  for (const Vector3& corner : path) {
    if (corner.x > 12 && corner.x < 24) {
      EXPECT_LT(std::abs(corner.z), 1.5f) << "over the water only on the deck";
    }
  }
  EXPECT_LT(mesh->PathLength(home, far), 45.0f);

  EXPECT_FALSE(Blocked({8, 0, 0}, {28, 0, 0})) << "along the deck from shore to shore";
  EXPECT_TRUE(Blocked({8, 0, 2.5f}, {28, 0, 2.5f})) << "beside the deck: its rail";
  EXPECT_TRUE(Blocked({0, 0, 8}, {0, 0, 16})) << "the first island's shore";
  EXPECT_TRUE(Blocked({32, 0, 0}, {32, 0, -12})) << "the far island's shore";
  EXPECT_TRUE(Blocked({4, 0, 3}, {-3, 0, 3})) << "the lake's edge";
}

}  // namespace
