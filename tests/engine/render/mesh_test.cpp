/*
 * Checks the data that rendering is fed with: colour conversion, meshes, textures and sprite
 * quads. A mesh refuses data that does not fit what it already holds, logs an error and keeps its
 * old state and version. Versions differ between objects as well as between changes, and a sprite
 * turns its pixel rectangle and pivot into a quad in world units.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/color32.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

namespace {

using engine::Color;
using engine::Color32;

TEST(Color32, ChannelsAreClampedScaledAndRoundedHalfToEven) {
  struct Case {
    float in;
    uint8_t out;
  };
  // (k + 0.5) / 255 scales back to exactly k + 0.5 for these k.
  auto half = [](int k) { return (static_cast<float>(k) + 0.5f) / 255.0f; };
  const Case cases[] = {
      {1.2f, 255}, {-0.3f, 0}, {1.0f, 255}, {0.0f, 0},
      {half(0), 0}, {half(2), 2}, {half(3), 4}, {half(10), 10}, {half(11), 12},
  };
  for (const Case& c : cases) {
    float scaled = engine::Mathf::Clamp01(c.in) * 255.0f;
    // Makes sure that the input really hits a half, or the rounding rule would go untested. Cases
    // that give 0 or 255 are skipped because most of them are whole numbers.
    if (c.out != 0 && c.out != 255) {
      ASSERT_EQ(scaled - std::floor(scaled), 0.5f) << "not a half: " << c.in;
    }
    EXPECT_EQ(Color32::FromColor(Color(c.in, 0, 0, c.in)).r, c.out) << c.in;
    EXPECT_EQ(Color32::FromColor(Color(0, 0, 0, c.in)).a, c.out) << c.in;
  }
}

TEST(Mesh, RefusesTrianglesAndAttributesThatDoNotFit) {
  engine::LogCapture log;
  engine::Mesh m;
  m.SetName("crate");
  m.SetVertices({{0, 0, 0}, {0, 2, 0}, {1, 2, -1}});
  // Centre and size: the corners are (0, 0, -1) and (1, 2, 0).
  EXPECT_EQ(m.GetBounds(), engine::Bounds({0.5f, 1, -0.5f}, {1, 2, 1}));
  m.SetTriangles({0, 1, 2});
  uint64_t version = m.Version();

  // Four refusals: index 3 with only three vertices, two indices that make no whole triangle, two
  // colours for three vertices, and one vertex where the triangles still use three.
  m.SetTriangles({0, 1, 3});
  m.SetTriangles({0, 1});
  m.SetColors({Color32(), Color32()});
  m.SetVertices({{0, 0, 0}});
  EXPECT_EQ(log.Count("Mesh 'crate'", engine::LogLevel::Error), 4);
  EXPECT_EQ(m.Version(), version) << "nothing changed";
  EXPECT_EQ(m.Triangles().size(), 3u);
  EXPECT_EQ(m.VertexCount(), 3);

  m.SetColors(std::vector<Color32>(3, Color32::FromColor(Color::red())));
  EXPECT_GT(m.Version(), version);
  EXPECT_EQ(m.Colors()[2], Color32(255, 0, 0, 255));
}

// Backends keep uploads by address and version: a mesh made where a freed one lay, and
// changed as often, must still not look like it.
TEST(Mesh, VersionsAreNeverShared) {
  std::vector<uint64_t> seen;
  for (int i = 0; i < 3; ++i) {
    // Freed at the end of each pass, so the next mesh may get the same address.
    auto mesh = std::make_unique<engine::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    seen.push_back(mesh->Version());
    engine::Texture2D texture(2, 2);
    texture.SetPixel(0, 0, Color32(1, 2, 3));
    seen.push_back(texture.Version());
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(Sprite, QuadCoversItsRectangleAroundThePivot) {
  auto atlas = std::make_shared<engine::Texture2D>(128, 64);
  auto sprite = engine::Sprite::Create(
      {.name = "ring", .texture = atlas, .rect = {64, 0, 64, 32}, .pivot = {0.25f, 0}, .pixelsPerUnit = 32});
  // 64 × 32 pixels at 32 per unit. The pivot lies a quarter of the width in, so x runs from -0.5
  // to 1.5 and the centre is at 0.5.
  EXPECT_EQ(sprite->Size(), engine::Vector2(2, 1));
  const engine::Mesh& quad = *sprite->QuadMesh();
  ASSERT_EQ(quad.VertexCount(), 4);
  EXPECT_EQ(quad.GetBounds(), engine::Bounds({0.5f, 0.5f, 0}, {2, 1, 0}));
  // Bottom left and top right corners in the texture.
  EXPECT_EQ(quad.Uv()[0], engine::Vector2(0.5f, 0));
  EXPECT_EQ(quad.Uv()[2], engine::Vector2(1, 0.5f));
  EXPECT_EQ(quad.Triangles().size(), 6u);
}

}  // namespace
