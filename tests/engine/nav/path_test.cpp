// Paths on a built mesh: the corners around an obstacle, and no path between two
// pieces of ground that do not meet.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/headless/driver.h"

namespace {

using engine::GameObject;
using engine::Vector3;

struct PathTest : ::testing::Test {
  // Floors (layer 0) and obstacles (layer 1) as boxes: centre and size.
  std::shared_ptr<engine::NavMesh> Build(std::vector<std::pair<Vector3, Vector3>> floors,
                                         std::vector<std::pair<Vector3, Vector3>> walls) {
    GameObject& root = driver.scene().CreateObject("level");
    auto add = [&](std::pair<Vector3, Vector3> box, int layer) {
      GameObject& o = driver.scene().CreateObject("box", &root.transform());
      o.SetLayer(layer);
      o.transform().SetLocalPosition(box.first);
      o.AddComponent<engine::BoxCollider>(box.second);
    };
    for (auto& f : floors) add(f, 0);
    for (auto& w : walls) add(w, 1);
    auto& surface = root.AddComponent<engine::NavMeshSurface>();
    surface.walkableLayers = 1u;
    surface.obstacleLayers = 2u;
    driver.scene().Start();
    return surface.Mesh();
  }
  engine::headless::Driver driver;
};

TEST_F(PathTest, GoesAroundAWallCornerByCorner) {
  // A wall along x = 0 from z = -12 to z = 6; the way round is past its end.
  auto mesh = Build({{{0, -0.5f, 0}, {30, 1, 30}}}, {{{0, 1, -3}, {1, 2, 18}}});
  ASSERT_TRUE(mesh);
  std::vector<Vector3> corners = mesh->FindPath({-8, 0, 0}, {8, 0, 0});
  ASSERT_GE(corners.size(), 3u) << "at least one corner between the ends";
  EXPECT_NEAR(corners.front().x, -8, 0.3f);
  EXPECT_NEAR(corners.back().x, 8, 0.3f);
  EXPECT_NEAR(corners.back().z, 0, 0.3f);
  for (size_t i = 1; i + 1 < corners.size(); ++i)
    EXPECT_GT(corners[i].z, 6) << "corner " << i << " rounds the wall's end";
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += (corners[i] - corners[i - 1]).magnitude();
  EXPECT_FLOAT_EQ(mesh->PathLength({-8, 0, 0}, {8, 0, 0}), length);
}

TEST_F(PathTest, NoPathBetweenGroundsThatDoNotMeet) {
  auto mesh = Build({{{-10, -0.5f, 0}, {8, 1, 8}}, {{10, -0.5f, 0}, {8, 1, 8}}}, {});
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->FindPath({-10, 0, 0}, {10, 0, 0}).empty());
  EXPECT_LT(mesh->PathLength({-10, 0, 0}, {10, 0, 0}), 0);
  EXPECT_FALSE(mesh->FindPath({-11, 0, 1}, {-9, 0, -1}).empty()) << "within one ground there is";
}

}  // namespace
