/*
 * Computes bounds, distances, overlaps and ball casts for capsules and turned boxes in world
 * space. Overlap picks a test by the kinds of the two shapes and, where a capsule takes part,
 * compares a squared distance with a squared radius. Tests of a line against a box move the line
 * into the box's frame, cut it where it crosses the face planes and solve one quadratic per piece.
 * Nothing here keeps state; box axes must be unit and perpendicular, and cast directions of unit
 * length.
 */
#include "engine/physics/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

Aabb Aabb::Union(const Aabb& a, const Aabb& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

Aabb WorldShape::Bounds() const {
  if (kind == Kind::Capsule) {
    Vector3 r{radius, radius, radius};
    Vector3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    Vector3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    return {lo - r, hi + r};
  }
  // A turned box reaches along a world axis by the sum of its half extents, each weighted by the
  // absolute part of its own axis there. Half extents of 1 turned 45 degrees about y reach about
  // 1.41 along x and z, and 1 along y.
  Vector3 e;
  for (int k = 0; k < 3; ++k)
    e[k] = std::fabs(axis[0][k]) * half.x + std::fabs(axis[1][k]) * half.y + std::fabs(axis[2][k]) * half.z;
  return {center - e, center + e};
}

Vector3 WorldShape::ToBox(Vector3 p) const {
  Vector3 d = p - center;
  return {Vector3::Dot(d, axis[0]), Vector3::Dot(d, axis[1]), Vector3::Dot(d, axis[2])};
}

Vector3 WorldShape::FromBox(Vector3 l) const { return center + axis[0] * l.x + axis[1] * l.y + axis[2] * l.z; }

namespace geometry {

namespace {

// Along a line p0 + d t seen from a box's frame, the squared distance to the box is
// a convex, piecewise quadratic function of t, with breaks where the line crosses a
// face plane. These helpers walk its pieces in order.
struct Pieces {
  // Room for both ends and two face crossings on each of three axes.
  double t[8];
  int n = 0;
};

Pieces Breakpoints(const double p0[3], const double d[3], const double h[3], double lo, double hi) {
  Pieces p;
  p.t[p.n++] = lo;
  for (int i = 0; i < 3; ++i) {
    // A line parallel to these two faces never crosses them, and the division below would be by
    // zero.
    if (d[i] == 0) continue;
    for (double s : {-1.0, 1.0}) {
      double t = (s * h[i] - p0[i]) / d[i];
      if (t > lo && t < hi) p.t[p.n++] = t;
    }
  }
  p.t[p.n++] = hi;
  std::sort(p.t, p.t + p.n);
  return p;
}

// f(t) = A t^2 + B t + C on the piece that holds tm.
void PieceQuadratic(const double p0[3], const double d[3], const double h[3], double tm, double& A, double& B,
                    double& C) {
  // An axis adds nothing while the line is between its two faces; outside, it adds the squared
  // distance to the nearer face c. The side can't change within a piece, so its midpoint tm
  // decides for all of it. With p0 = -3, d = 2, h = 1 and tm = 0.5, x is -2, c is -1 and e is -2,
  // which adds 4t^2 - 8t + 4.
  A = B = C = 0;
  for (int i = 0; i < 3; ++i) {
    double x = p0[i] + d[i] * tm;
    double c;
    if (x < -h[i]) {
      c = -h[i];
    } else if (x > h[i]) {
      c = h[i];
    } else {
      continue;
    }
    double e = p0[i] - c;
    A += d[i] * d[i];
    B += 2 * d[i] * e;
    C += e * e;
  }
}

void ToLocal(const WorldShape& box, Vector3 origin, Vector3 dir, double p0[3], double d[3], double h[3]) {
  Vector3 lp = box.ToBox(origin);
  Vector3 ld{Vector3::Dot(dir, box.axis[0]), Vector3::Dot(dir, box.axis[1]), Vector3::Dot(dir, box.axis[2])};
  for (int i = 0; i < 3; ++i) {
    p0[i] = lp[i];
    d[i] = ld[i];
    h[i] = box.half[i];
  }
}

// Distance to the first touch, 0 when o starts inside, -1 on a miss. From (0, 0, -5) along +z
// towards a ball of radius 1 at the origin, b is -5, cc is 24 and disc is 1, so the result is 4.
float RaySphere(Vector3 o, Vector3 d, Vector3 c, float r) {
  Vector3 m = o - c;
  float b = Vector3::Dot(m, d);
  float cc = Vector3::Dot(m, m) - r * r;
  if (cc <= 0) return 0;
  if (b > 0) return -1;
  float disc = b * b - cc;
  if (disc < 0) return -1;
  return std::max(0.0f, -b - std::sqrt(disc));
}

// Entry into the round side of a capsule (between its end caps), or -1.
float RayCylinderSide(Vector3 o, Vector3 d, Vector3 pa, Vector3 pb, float r) {
  Vector3 ba = pb - pa, oa = o - pa;
  double baba = Vector3::Dot(ba, ba), bard = Vector3::Dot(ba, d), baoa = Vector3::Dot(ba, oa);
  double rdoa = Vector3::Dot(d, oa), oaoa = Vector3::Dot(oa, oa);
  // The quadratic k2 t^2 + 2 k1 t + k0 = 0 describes the ray's distance from the axis line, with
  // all terms multiplied by baba so that the axis needs no normalising.
  double k2 = baba - bard * bard;
  if (baba <= 0 || k2 <= 1e-9 * baba) return -1;  // no side, or moving along the axis
  double k1 = baba * rdoa - baoa * bard;
  double k0 = baba * oaoa - baoa * baoa - double(r) * r * baba;
  double h = k1 * k1 - k2 * k0;
  if (h < 0) return -1;
  double t = (-k1 - std::sqrt(h)) / k2;
  if (t < 0) return -1;
  // Position along the axis, also scaled by baba. An entry beyond either end is left to the balls
  // at the ends.
  double y = baoa + t * bard;
  if (y < 0 || y > baba) return -1;
  return static_cast<float>(t);
}

}  // namespace

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
  Vector3 ab = b - a;
  float den = Vector3::Dot(ab, ab);
  if (den <= 0) return a;
  float t = std::clamp(Vector3::Dot(p - a, ab) / den, 0.0f, 1.0f);
  return a + ab * t;
}

float SegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
  float s, t;
  const float eps = 1e-12f;
  if (a <= eps && e <= eps) {
    s = t = 0;
  } else if (a <= eps) {
    s = 0;
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Vector3::Dot(d1, r);
    if (e <= eps) {
      t = 0;
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Vector3::Dot(d1, d2);
      float den = a * e - b * b;
      // Nearly parallel segments have no single closest pair, so s starts at 0 and t follows from
      // it.
      s = den > eps * a * e ? std::clamp((b * f - c * e) / den, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // The best t lies off the second segment: pin it to that end, then find the s closest to the
      // end point.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  return (c1 - c2).sqrMagnitude();
}

float SegmentBox(Vector3 a, Vector3 b, const WorldShape& box, float* tOut, Vector3* onBox) {
  if (a == b) {
    // A point (a ball's centre): clamp it into the box.
    Vector3 l = box.ToBox(a), c;
    for (int i = 0; i < 3; ++i) c[i] = std::clamp(l[i], -box.half[i], box.half[i]);
    if (tOut) *tOut = 0;
    if (onBox) *onBox = box.FromBox(c);
    return (l - c).sqrMagnitude();
  }
  double p0[3], d[3], h[3];
  ToLocal(box, a, b - a, p0, d, h);
  Pieces pieces = Breakpoints(p0, d, h, 0, 1);
  double bestT = 0, bestF = INFINITY;
  for (int k = 0; k + 1 < pieces.n; ++k) {
    double t0 = pieces.t[k], t1 = pieces.t[k + 1];
    double A, B, C;
    PieceQuadratic(p0, d, h, 0.5 * (t0 + t1), A, B, C);
    // A piece with A = 0 has a constant distance, so its start is as good as any point. Otherwise
    // the lowest point of the parabola is clamped into the piece.
    double t = A > 0 ? std::clamp(-B / (2 * A), t0, t1) : t0;
    double f = std::max(0.0, (A * t + B) * t + C);
    if (f < bestF) bestF = f, bestT = t;
  }
  if (tOut) *tOut = static_cast<float>(bestT);
  if (onBox) {
    Vector3 l;
    for (int i = 0; i < 3; ++i) l[i] = static_cast<float>(std::clamp(p0[i] + d[i] * bestT, -h[i], h[i]));
    *onBox = box.FromBox(l);
  }
  return static_cast<float>(bestF);
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
  // Separating axes: the 3 + 3 face normals and their 9 cross products.
  float R[3][3], AbsR[3][3];
  // Edges that are almost parallel give a cross product near zero, where rounding alone could show
  // a gap that isn't there. The small addition to the reaches prevents that.
  const float eps = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
      AbsR[i][j] = std::fabs(R[i][j]) + eps;
    }
  Vector3 tw = b.center - a.center;
  float t[3] = {Vector3::Dot(tw, a.axis[0]), Vector3::Dot(tw, a.axis[1]), Vector3::Dot(tw, a.axis[2])};
  const Vector3& ea = a.half;
  const Vector3& eb = b.half;
  for (int i = 0; i < 3; ++i) {
    float ra = ea[i], rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
    // A gap on one axis is enough to part the boxes. Two aligned boxes with half extents of 1
    // still touch with centres 2 apart, and are parted at 2.1.
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j], rb = eb[j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
      float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  if (a.kind == K::Capsule && b.kind == K::Capsule) {
    Vector3 c1, c2;
    float r = a.radius + b.radius;
    return SegmentSegment(a.a, a.b, b.a, b.b, c1, c2) <= r * r;
  }
  if (a.kind == K::Capsule) return SegmentBox(a.a, a.b, b) <= a.radius * a.radius;
  if (b.kind == K::Capsule) return SegmentBox(b.a, b.b, a) <= b.radius * b.radius;
  return BoxBox(a, b);
}

float SphereCast(Vector3 origin, float radius, Vector3 dir, float length, const WorldShape& s) {
  if (s.kind == WorldShape::Kind::Capsule) {
    // Growing the capsule by the ball's radius lets the ball be cast as a single point.
    float r = radius + s.radius;
    Vector3 c = ClosestOnSegment(origin, s.a, s.b);
    if ((origin - c).sqrMagnitude() <= r * r) return 0;
    // The capsule is the union of two balls and a round side: the first entry into
    // it is the first entry into any of them.
    float best = -1;
    for (float t : {RaySphere(origin, dir, s.a, r), RaySphere(origin, dir, s.b, r),
                    RayCylinderSide(origin, dir, s.a, s.b, r)})
      if (t >= 0 && (best < 0 || t < best)) best = t;
    return best <= length ? best : -1;
  }
  double p0[3], d[3], h[3];
  ToLocal(s, origin, dir, p0, d, h);
  double r2 = double(radius) * radius;
  Pieces pieces = Breakpoints(p0, d, h, 0, length);
  for (int k = 0; k + 1 < pieces.n; ++k) {
    double t0 = pieces.t[k], t1 = pieces.t[k + 1];
    double A, B, C;
    PieceQuadratic(p0, d, h, 0.5 * (t0 + t1), A, B, C);
    // From here on the quadratic is the squared distance less the squared radius, so the ball
    // touches where it is zero or below. The pieces come in order along the ray, which makes the
    // first hit found the nearest one.
    C -= r2;
    if ((A * t0 + B) * t0 + C <= 0) return static_cast<float>(t0);
    // The distance stays constant on this piece and the check above found it too large.
    if (A <= 0) continue;
    double disc = B * B - 4 * A * C;
    if (disc < 0) continue;
    // The smaller root is where the ball comes into reach; the larger one is where it would leave.
    double root = (-B - std::sqrt(disc)) / (2 * A);
    if (root >= t0 && root <= t1) return static_cast<float>(root);
  }
  return -1;
}

}  // namespace geometry
}  // namespace engine
