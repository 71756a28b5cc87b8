// The exact tests against slow references: sweeps against stepping a ball along the
// way, segment-box distance against sampling the segment.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/math/quaternion.h"
#include "engine/physics/geometry.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::WorldShape;
namespace geometry = engine::geometry;

// Sets the collision functions against slow but simple references on random shapes, and one box
// pair against numbers worked out by hand. Each random test has its own generator with a fixed
// seed, from which shapes, positions and directions are drawn in turn, so adding or removing one
// draw changes the cases after it.
struct Random {
  std::mt19937 rng{11};
  float operator()(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  Vector3 InBox(float e) { return {(*this)(-e, e), (*this)(-e, e), (*this)(-e, e)}; }
};

// Even indices give a turned box, odd ones a capsule, whose ends coincide when i % 4 is 1: 5 is a
// ball, 7 a capsule with length.
WorldShape RandomShape(Random& r, int i) {
  WorldShape s;
  if (i % 2 == 0) {
    s.kind = WorldShape::Kind::Box;
    s.center = r.InBox(2);
    Quaternion q = Quaternion::Euler(r(0, 360), r(0, 360), r(0, 360));
    s.axis[0] = q * Vector3::right();
    s.axis[1] = q * Vector3::up();
    s.axis[2] = q * Vector3::forward();
    s.half = {r(0.1f, 2), r(0.1f, 2), r(0.1f, 2)};
  } else {
    s.kind = WorldShape::Kind::Capsule;
    s.a = r.InBox(2);
    s.b = i % 4 == 1 ? s.a : s.a + r.InBox(2);  // every other one a plain ball
    s.radius = r(0.1f, 1.5f);
  }
  return s;
}

WorldShape Ball(Vector3 c, float radius) {
  WorldShape b;
  b.a = b.b = c;
  b.radius = radius;
  return b;
}

TEST(GeometryTest, SweepsFindTheFirstTouchOfABallSteppedAlongTheWay) {
  Random r;
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    WorldShape s = RandomShape(r, i);
    Vector3 origin = r.InBox(6);
    // A random vector plus a fifth of the way from the origin to the shape, which turns more of
    // the casts towards it.
    Vector3 dir = (r.InBox(1) + (s.kind == WorldShape::Kind::Box ? s.center : s.a) * 0.2f - origin * 0.2f).normalized();
    if (dir.sqrMagnitude() == 0) continue;
    float radius = r(0, 1.5f), length = r(0, 12);
    float t = geometry::SphereCast(origin, radius, dir, length, s);
    const int kSteps = 4000;
    float first = -1;
    for (int k = 0; k <= kSteps; ++k) {
      float u = length * k / kSteps;
      if (geometry::Overlap(Ball(origin + dir * u, radius), s)) {
        first = u;
        break;
      }
    }
    // The stepping finds the touch up to one step late: for a length of 12 that is 0.003, to which
    // a fixed 0.002 is added.
    float tolerance = length / kSteps + 2e-3f;
    if (first < 0) {
      // A miss, or a graze the stepping passed over.
      if (t >= 0) {
        EXPECT_TRUE(geometry::Overlap(Ball(origin + dir * t, radius + 1e-3f), s)) << i;
      }
      continue;
    }
    ++hits;
    ASSERT_GE(t, 0) << i;
    EXPECT_NEAR(t, first, tolerance) << i;
  }
  EXPECT_GT(hits, 400);  // enough of both kinds of case
}

TEST(GeometryTest, SegmentBoxDistanceIsTheSmallestOverTheSegment) {
  Random r;
  for (int i = 0; i < 2000; ++i) {
    WorldShape box = RandomShape(r, 0);
    Vector3 a = r.InBox(5), b = i % 7 == 0 ? a : r.InBox(5);
    float t;
    Vector3 q;
    float d2 = geometry::SegmentBox(a, b, box, &t, &q);
    float best = INFINITY;
    for (int k = 0; k <= 2000; ++k) {
      Vector3 p = a + (b - a) * (k / 2000.0f);
      Vector3 l = box.ToBox(p);
      // Clamping in the box's own axes gives its nearest point; a point inside stays where it is
      // and has distance 0.
      for (int j = 0; j < 3; ++j) l[j] = std::fmax(-box.half[j], std::fmin(box.half[j], l[j]));
      best = std::fmin(best, (box.FromBox(l) - p).magnitude());
    }
    // Ends drawn from a cube of side 10 are at most 17.4 apart, so samples lie within 0.0087 of
    // each other and the best one is at most about 0.0044 too large.
    EXPECT_NEAR(std::sqrt(d2), best, 0.01f) << i;
    EXPECT_NEAR((a + (b - a) * t - q).magnitude(), std::sqrt(d2), 1e-3f) << i;
  }
}

TEST(GeometryTest, BoxesOverlapExactlyWhenSomeCornerOrEdgeGetsThrough) {
  // Two unit boxes, the second turned 45 degrees about y: its corner reaches
  // 0.5 + 0.7071 along x.
  WorldShape a, b;
  a.kind = b.kind = WorldShape::Kind::Box;
  a.half = b.half = {0.5f, 0.5f, 0.5f};
  Quaternion q = Quaternion::Euler(0, 45, 0);
  b.axis[0] = q * Vector3::right();
  b.axis[1] = q * Vector3::up();
  b.axis[2] = q * Vector3::forward();
  b.center = {1.20f, 0, 0};
  EXPECT_TRUE(geometry::BoxBox(a, b));
  b.center = {1.21f, 0, 0};
  EXPECT_FALSE(geometry::BoxBox(a, b));
  // Along y the boxes reach only 0.5 + 0.5 = 1, so 1.01 separates them although they still overlap
  // along x.
  b.center = {1.20f, 1.01f, 0};
  EXPECT_FALSE(geometry::BoxBox(a, b));
}

}  // namespace
