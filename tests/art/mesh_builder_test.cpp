/*
 * Builds small meshes through MeshBuilder and measures the finished result. One quad pins down
 * which side is the front; then a table of solids, crossed with a table of placements, goes
 * through the checks in mesh_checks.h for form, closure and signed volume. The remaining tests
 * look at vertex sharing, face colours and repeatable jitter. Each mesh comes from a fresh
 * builder, so no setting carries over between cases.
 */
#include "art/mesh_builder.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/math/mathf.h"
#include "tests/art/mesh_checks.h"

namespace {

using engine::Color32;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using haulhold::MeshBuilder;
using haulhold::Shading;

const Color32 kGrey{128, 128, 128};
constexpr float kPi = engine::Mathf::PI;

// The convention, on the simplest face: a quad whose corners run clockwise for a viewer
// in front of it (at -z, looking along +z) faces that viewer.
TEST(MeshBuilder, ClockwiseCornersFaceTheViewer) {
  MeshBuilder b;
  b.AddQuad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, kGrey);
  auto mesh = b.Build("quad");
  ASSERT_EQ(mesh->Normals().size(), 6u);
  for (const Vector3& n : mesh->Normals()) EXPECT_EQ(n, Vector3::back());
}

// Flat middle, four kinds of slab over the faces, quarter cylinders and the corners' ball.
double RoundedBoxVolume(double a, double b, double c, double r) {
  // Taking r off both ends of each side leaves the flat middle, so r may be at most half the
  // shortest side. For 1 by 2 by 3 with r = 0.2 the middle is 0.6 by 1.6 by 2.6, and the terms are
  // 2.496 + 2.672 + 0.603 + 0.034, about 5.80.
  double x = a - 2 * r, y = b - 2 * r, z = c - 2 * r;
  return x * y * z + 2 * r * (x * y + y * z + x * z) + kPi * r * r * (x + y + z) + 4.0 / 3 * kPi * r * r * r;
}

struct Primitive {
  const char* name;
  std::function<void(MeshBuilder&)> add;
  double volume;     // of the ideal solid
  double tolerance;  // share of it that faceting may lose
};

// Each primitive, also placed turned, scaled and mirrored, is closed, wound outwards
// and encloses about the volume of the solid it stands for.
TEST(MeshBuilder, PrimitivesAreClosedAndWoundOutwards) {
  // The capsule's height of 3 includes its caps: radius 0.5 leaves a cylinder of length 2 between
  // two half balls. Tolerances follow the faceting: the box and gable only allow for rounding,
  // while a 24-sided polygon inside a unit circle covers 3.106 of 3.142, a loss of 1.1% that fits
  // in 0.02.
  const Primitive primitives[] = {
      {"box", [](MeshBuilder& b) { b.AddBox({0, 0, 0}, {1, 2, 3}, kGrey, {200, 200, 200}); }, 6, 1e-4},
      {"rounded box", [](MeshBuilder& b) { b.AddRoundedBox({0, 0, 0}, {1, 2, 3}, 0.2f, 2, kGrey); },
       RoundedBoxVolume(1, 2, 3, 0.2), 0.01},
      {"chamfered box", [](MeshBuilder& b) { b.AddRoundedBox({0, 0, 0}, {1, 1, 1}, 0.1f, 1, kGrey); },
       RoundedBoxVolume(1, 1, 1, 0.1), 0.01},
      {"cylinder", [](MeshBuilder& b) { b.AddCylinder({0, 0, 0}, 1, 2, 24, kGrey, kGrey); }, kPi * 2, 0.02},
      {"cone", [](MeshBuilder& b) { b.AddFrustum({0, 0, 0}, 1, 0, 3, 24, kGrey, kGrey); }, kPi, 0.02},
      {"frustum", [](MeshBuilder& b) { b.AddFrustum({0, 0, 0}, 1, 0.5f, 1, 32, kGrey, kGrey, 10); },
       kPi / 3 * (1 + 0.5 + 0.25), 0.02},
      {"flat sphere", [](MeshBuilder& b) { b.AddSphere({0, 0, 0}, 1, 8, 24, kGrey, Shading::Flat); }, 4.0 / 3 * kPi,
       0.05},
      {"smooth sphere", [](MeshBuilder& b) { b.AddSphere({0, 0, 0}, 1, 8, 24, kGrey, Shading::Smooth); },
       4.0 / 3 * kPi, 0.05},
      {"capsule", [](MeshBuilder& b) { b.AddCapsule({0, 0, 0}, 0.5f, 3, 6, 20, kGrey, Shading::Smooth); },
       4.0 / 3 * kPi / 8 + kPi * 0.25 * 2, 0.05},
      {"rock", [](MeshBuilder& b) { b.AddRock({0, 0, 0}, {1, 1, 1}, 2, 0, 7, kGrey); }, 4.0 / 3 * kPi, 0.05},
      {"gable", [](MeshBuilder& b) { b.AddPrism({{-1, 0}, {0, 1}, {1, 0}}, 2, kGrey, kGrey); }, 2, 1e-4},
  };
  struct Placement {
    const char* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  // A single negative scale turns a shape inside out, so the mirrored row passes only if the
  // winding is reversed to match.
  const Placement placements[] = {
      {"as built", {0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
      {"moved and turned", {3, -1, 2}, Quaternion::Euler(30, 70, -20), {1, 1, 1}},
      {"scaled", {0, 1, 0}, Quaternion::Euler(0, 45, 0), {2, 0.5f, 1}},
      {"mirrored", {-2, 0, 0}, Quaternion::identity(), {-1, 1, 1}},
  };
  for (const Primitive& p : primitives)
    for (const Placement& at : placements) {
      SCOPED_TRACE(std::string(p.name) + ", " + at.name);
      MeshBuilder b;
      b.Push(at.position, at.rotation, at.scale);
      p.add(b);
      b.Pop();
      auto mesh = b.Build(p.name);
      EXPECT_EQ(art_test::WellFormedProblems(*mesh), std::vector<std::string>{});
      EXPECT_EQ(art_test::UnbalancedEdges(*mesh), 0);
      double scale = std::fabs(at.scale.x * at.scale.y * at.scale.z);
      // The signed sum is independent of position only for a closed mesh, hence the edge check
      // first. An inside-out box would give -6, far from 6 within 0.0006.
      EXPECT_NEAR(art_test::SignedVolume(*mesh), p.volume * scale, p.volume * scale * p.tolerance);
    }
}

TEST(MeshBuilder, FlatFacesCarryTheirColourAndSmoothOnesShareCorners) {
  MeshBuilder flat;
  flat.AddBox({0, 0, 0}, {1, 1, 1}, {10, 20, 30}, {200, 210, 220});
  auto box = flat.Build("box");
  ASSERT_EQ(box->VertexCount(), 36) << "one vertex per corner of each of 12 triangles";
  int top = 0;
  for (int i = 0; i < box->VertexCount(); ++i) {
    // On an upright box a normal's y is 1, 0 or -1, so this picks the top alone; the underside
    // must carry the side colour.
    bool up = box->Normals()[static_cast<size_t>(i)].y > 0.5f;
    top += up;
    EXPECT_EQ(box->Colors()[static_cast<size_t>(i)], up ? Color32(200, 210, 220) : Color32(10, 20, 30));
  }
  EXPECT_EQ(top, 6);

  MeshBuilder smooth;
  smooth.AddSphere({0, 0, 0}, 1, 4, 8, kGrey, Shading::Smooth);
  auto ball = smooth.Build("ball");
  // Eight to a ring means the seam's vertices are shared too, not doubled to close the circle.
  EXPECT_EQ(ball->VertexCount(), 2 + 7 * 8) << "two poles and seven rings of eight";
  for (size_t i = 0; i < ball->Vertices().size(); ++i)
    EXPECT_LT((ball->Normals()[i] - ball->Vertices()[i]).magnitude(), 1e-4f) << "radial normals on a unit ball";
}

TEST(MeshBuilder, FaceJitterShadesFacesAlikeInEveryRun) {
  auto build = [] {
    MeshBuilder b;
    b.SetFaceJitter(0.1f);
    b.AddRock({0, 0, 0}, {1, 1, 1}, 1, 0.2f, 3, {100, 150, 200});
    return b.Build("rock");
  };
  auto one = build(), two = build();
  EXPECT_EQ(one->Colors(), two->Colors());
  EXPECT_EQ(one->Vertices(), two->Vertices());
  bool varied = false;
  for (const Color32& c : one->Colors()) {
    // A jitter of 0.1 may move 150 by a tenth, 15 either way. This would also pass with no jitter
    // at all, which is why varied is tracked.
    EXPECT_NEAR(c.g, 150, 15);
    varied |= c.g != 150;
  }
  EXPECT_TRUE(varied);
}

}  // namespace
