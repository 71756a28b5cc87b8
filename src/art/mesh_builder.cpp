/*
 * Turns primitives into one growing set of vertex arrays and a triangle list, which Build copies
 * into a mesh. Each primitive works out its corners in local space and hands them to AddTriangle
 * or AddQuad for flat faces, or to AddVertex and AddIndexedTriangle for smooth ones; these apply
 * the top frame of the transform stack. Points are stored already transformed, so a later Push or
 * Pop affects only what is added afterwards. Positions, normals and colours grow together and
 * share one index. Flat faces also advance a counter that drives their brightness jitter, so the
 * order of calls influences the shades.
 */
#include "art/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/mathf.h"

namespace haulhold {

using engine::Color32;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Determinant of the upper left 3x3 part, expanded along the first row; translation plays no part.
// Push needs only its sign, which is negative when the frame mirrors.
float Determinant3(const Matrix4x4& m) {
  auto g = [&](int r, int c) { return m.Get(r, c); };
  return g(0, 0) * (g(1, 1) * g(2, 2) - g(1, 2) * g(2, 1)) - g(0, 1) * (g(1, 0) * g(2, 2) - g(1, 2) * g(2, 0)) +
         g(0, 2) * (g(1, 0) * g(2, 1) - g(1, 1) * g(2, 0));
}

// Bevel coordinates along one axis of a rounded box: the corners of the flat middle
// at ±(half - radius) and, outside them, the points whose normals step evenly through
// the 45 degrees this face owns of each rounded edge.
std::vector<float> BevelCoordinates(float half, float radius, int segments) {
  // With half 1, radius 0.25 and 2 segments this gives -1, -0.854, -0.75, 0.75, 0.854, 1. The
  // tangent is what makes the angles even: a point radius * tan(phi) beyond the flat part and
  // radius out along the face normal lies in direction phi.
  std::vector<float> out;
  for (int k = 0; k <= segments; ++k) {
    float phi = 45.0f * engine::Mathf::Deg2Rad * static_cast<float>(segments - k) / static_cast<float>(segments);
    out.push_back(-half + radius - radius * std::tan(phi));
  }
  for (int k = 0; k <= segments; ++k) {
    float phi = 45.0f * engine::Mathf::Deg2Rad * static_cast<float>(k) / static_cast<float>(segments);
    float v = half - radius + radius * std::tan(phi);
    // When the radius equals the half size both flat corners fall on 0; the second is dropped so
    // that no strip of zero width appears.
    if (v - out.back() > 1e-6f) out.push_back(v);
  }
  return out;
}

}  // namespace

// The identity frame at the bottom of the stack is what lets Top() be called before any Push.
MeshBuilder::MeshBuilder() { frames_.push_back({Matrix4x4::identity(), Matrix4x4::identity(), false}); }

// The new transform applies inside the current one. Mirroring is judged on the combined matrix, so
// two nested frames that each mirror one axis cancel out and the winding is left alone.
void MeshBuilder::Push(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 m = Top().matrix * Matrix4x4::TRS(position, rotation, scale);
  frames_.push_back({m, m.inverse().transpose(), Determinant3(m) < 0});
}

// The bottom frame stays, so a surplus Pop does nothing.
void MeshBuilder::Pop() {
  if (frames_.size() > 1) frames_.pop_back();
}

Color32 MeshBuilder::Jittered(Color32 c) {
  // The counter moves on even with jitter off, so switching jitter for one part leaves the shades
  // of later parts alone. Adding or removing a flat face earlier does change them.
  uint32_t n = ++faceCounter_;
  if (jitter_ <= 0) return c;
  // A small integer hash: the same face gets the same shade in every run.
  n ^= n >> 16;
  n *= 0x7feb352du;
  n ^= n >> 15;
  n *= 0x846ca68bu;
  n ^= n >> 16;
  // The low 16 bits become a factor from 1 - jitter to 1 + jitter: with 0.1, a channel of 200
  // lands between 180 and 220, and 250 can reach 275, which is clamped to 255.
  float f = 1.0f + jitter_ * ((static_cast<float>(n & 0xffff) / 65535.0f) * 2.0f - 1.0f);
  auto ch = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(std::lround(v * f), 0L, 255L)); };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// The normal is taken from the transformed corners, so it needs no normal matrix. In a mirrored
// frame two corners are swapped first, otherwise the face would point inwards.
void MeshBuilder::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Color32 color) {
  const Frame& f = Top();
  Vector3 pa = f.matrix.MultiplyPoint3x4(a), pb = f.matrix.MultiplyPoint3x4(b), pc = f.matrix.MultiplyPoint3x4(c);
  if (f.mirrored) std::swap(pb, pc);
  Vector3 n = Vector3::Cross(pb - pa, pc - pa);
  float len = n.magnitude();
  // The length is twice the triangle's area. Primitives rely on this skip where corners coincide,
  // as in a frustum with a bottom radius of 0; the triangle count can therefore be lower than the
  // shape suggests.
  if (len < 1e-9f) return;  // a degenerate sliver has no side to show
  n = n / len;
  Color32 shade = Jittered(color);
  uint32_t base = static_cast<uint32_t>(positions_.size());
  for (const Vector3& p : {pa, pb, pc}) {
    positions_.push_back(p);
    normals_.push_back(n);
    colors_.push_back(shade);
  }
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

// Split along the diagonal from a to c, each half with its own normal, so a quad that is not flat
// shows a crease there.
void MeshBuilder::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color32 color) {
  float keep = jitter_;
  Color32 shade = Jittered(color);  // both halves of a quad share one shade
  // Jitter is off while the halves are added, or each would be shaded a second time. It has to be
  // restored afterwards, as it is the caller's setting.
  jitter_ = 0;
  AddTriangle(a, b, c, shade);
  AddTriangle(a, c, d, shade);
  jitter_ = keep;
}

// The inverse transpose keeps normals perpendicular to the surface under uneven scale. The colour
// is stored as given, so smooth parts get no jitter.
uint32_t MeshBuilder::AddVertex(Vector3 localPosition, Vector3 localNormal, Color32 color) {
  const Frame& f = Top();
  positions_.push_back(f.matrix.MultiplyPoint3x4(localPosition));
  normals_.push_back(f.normalMatrix.MultiplyVector(localNormal).normalized());
  colors_.push_back(color);
  return static_cast<uint32_t>(positions_.size() - 1);
}

// Takes indices returned by AddVertex. The frame must still be the one the vertices were added
// under, since its mirroring decides the winding.
void MeshBuilder::AddIndexedTriangle(uint32_t a, uint32_t b, uint32_t c) {
  if (Top().mirrored) std::swap(b, c);
  indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::AddBox(Vector3 center, Vector3 size, Color32 color) { BoxFaces(center, size, 0, 1, color, color); }

void MeshBuilder::AddBox(Vector3 center, Vector3 size, Color32 sides, Color32 top) {
  BoxFaces(center, size, 0, 1, sides, top);
}

void MeshBuilder::AddRoundedBox(Vector3 center, Vector3 size, float radius, int segments, Color32 color) {
  BoxFaces(center, size, radius, segments, color, color);
}

void MeshBuilder::AddRoundedBox(Vector3 center, Vector3 size, float radius, int segments, Color32 sides,
                                Color32 top) {
  BoxFaces(center, size, radius, segments, sides, top);
}

// All boxes end up here; a radius of 0 gives one quad per face. Otherwise each face is a grid
// whose points are pulled onto the rounded surface. With one segment and a radius below every half
// size that is 3 by 3 quads per face, 108 triangles in all.
void MeshBuilder::BoxFaces(Vector3 center, Vector3 size, float radius, int segments, Color32 sides, Color32 top) {
  Vector3 h = size * 0.5f;
  // A radius above the smallest half size is cut down to it: a 2 x 1 x 1 box asked for radius 5
  // gets 0.5.
  float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  segments = std::max(segments, 1);
  Vector3 inner = {h.x - r, h.y - r, h.z - r};
  // Each face by its outward normal n and axes u, v with Cross(v, u) = n, so the
  // corners (-u-v, -u+v, +u+v, +u-v) run clockwise seen from outside.
  struct Face {
    Vector3 n, u, v;
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  auto halfAlong = [&](Vector3 axis) { return std::fabs(Vector3::Dot(axis, h)); };
  // Finds the nearest point of the inner box and goes r outwards from it. With half sizes 1 and r
  // 0.25, (1, 1, 0) has its nearest point at (0.75, 0.75, 0) and moves to about (0.927, 0.927, 0).
  // Neighbouring faces share their border points before this step, so they still meet after it.
  auto place = [&](Vector3 p) {
    if (r <= 0) return center + p;
    Vector3 in = {std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                  std::clamp(p.z, -inner.z, inner.z)};
    return center + in + (p - in).normalized() * r;
  };
  for (const Face& f : faces) {
    std::vector<float> us = r > 0 ? BevelCoordinates(halfAlong(f.u), r, segments)
                                  : std::vector<float>{-halfAlong(f.u), halfAlong(f.u)};
    std::vector<float> vs = r > 0 ? BevelCoordinates(halfAlong(f.v), r, segments)
                                  : std::vector<float>{-halfAlong(f.v), halfAlong(f.v)};
    Vector3 o = f.n * halfAlong(f.n);
    for (size_t i = 0; i + 1 < us.size(); ++i)
      for (size_t j = 0; j + 1 < vs.size(); ++j) {
        auto at = [&](size_t a, size_t b) { return place(o + f.u * us[a] + f.v * vs[b]); };
        // The test uses the local normal, so the top colour follows the box when the frame is
        // rotated. It also covers the upward face's half of the bevels.
        AddQuad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), f.n.y > 0.5f ? top : sides);
      }
  }
}

// The radii reach to the corners, not the flat sides. Corner 0 lies on +x at angle 0, so four
// sides give a diamond seen from above; an angle of 45 squares it to the axes.
void MeshBuilder::AddFrustum(Vector3 base, float bottomRadius, float topRadius, float height, int sides,
                             Color32 side, Color32 caps, float angle) {
  sides = std::max(sides, 3);
  std::vector<Vector3> bottom, top;
  for (int i = 0; i < sides; ++i) {
    float a = (angle + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * engine::Mathf::Deg2Rad;
    Vector3 dir = {std::cos(a), 0, std::sin(a)};
    bottom.push_back(base + dir * bottomRadius);
    top.push_back(base + dir * topRadius + Vector3{0, height, 0});
  }
  Vector3 topCenter = base + Vector3{0, height, 0};
  for (int i = 0; i < sides; ++i) {
    int j = (i + 1) % sides;
    // A cone's side is a single triangle per step, and it has no top cap.
    if (topRadius > 0)
      AddQuad(bottom[i], top[i], top[j], bottom[j], side);
    else
      AddTriangle(bottom[i], topCenter, bottom[j], side);
    AddTriangle(base, bottom[i], bottom[j], caps);
    if (topRadius > 0) AddTriangle(topCenter, top[j], top[i], caps);
  }
}

void MeshBuilder::AddCapsule(Vector3 center, float radius, float height, int rings, int segments, Color32 color,
                             Shading shading) {
  rings = std::max(rings, 1);
  segments = std::max(segments, 3);
  // Half the length of the straight part. A height below twice the radius gives a sphere rather
  // than overlapping hemispheres.
  float hh = std::max(0.0f, height * 0.5f - radius);
  // Latitudes from the top pole down; the equator is taken twice when there is a
  // cylinder between the two hemispheres.
  struct Ring {
    float y, r;
    Vector3 normal;  // at longitude 0, before turning about y
  };
  std::vector<Ring> lat;
  for (int i = 0; i <= rings; ++i) {
    float t = 90.0f * engine::Mathf::Deg2Rad * static_cast<float>(i) / static_cast<float>(rings);
    lat.push_back({hh + radius * std::cos(t), radius * std::sin(t), {std::sin(t), std::cos(t), 0}});
  }
  // Starting at 0 repeats the equator at the lower end of the cylinder; a sphere starts at 1, as a
  // repeat would only add empty bands. With 2 rings that makes 6 latitudes for a capsule and 5 for
  // a sphere.
  for (int i = hh > 0 ? 0 : 1; i <= rings; ++i) {
    float t = (90.0f + 90.0f * static_cast<float>(i) / static_cast<float>(rings)) * engine::Mathf::Deg2Rad;
    lat.push_back({-hh + radius * std::cos(t), radius * std::sin(t), {std::sin(t), std::cos(t), 0}});
  }
  int n = static_cast<int>(lat.size());
  auto point = [&](int ring, int seg, Vector3* normal) {
    // The longitude wraps, so the last column ends on exactly the same points as the first and
    // leaves no seam.
    float a = 360.0f * static_cast<float>(seg % segments) / static_cast<float>(segments) * engine::Mathf::Deg2Rad;
    const Ring& L = lat[ring];
    if (normal) *normal = {L.normal.x * std::cos(a), L.normal.y, L.normal.x * std::sin(a)};
    // Both poles are put exactly on the axis, because the sine of 180 degrees is not quite zero in
    // floats.
    if (ring == 0 || ring == n - 1) return center + Vector3{0, L.y, 0};
    return center + Vector3{L.r * std::cos(a), L.y, L.r * std::sin(a)};
  };

  if (shading == Shading::Flat) {
    for (int k = 0; k + 1 < n; ++k)
      for (int s = 0; s < segments; ++s) {
        if (k == 0)
          AddTriangle(point(1, s, nullptr), point(0, 0, nullptr), point(1, s + 1, nullptr), color);
        else if (k + 1 == n - 1)
          AddTriangle(point(n - 1, 0, nullptr), point(k, s, nullptr), point(k, s + 1, nullptr), color);
        else
          AddQuad(point(k + 1, s, nullptr), point(k, s, nullptr), point(k, s + 1, nullptr), point(k + 1, s + 1, nullptr),
                  color);
      }
    return;
  }

  // Smooth: one vertex per ring and longitude, one per pole.
  std::vector<uint32_t> index(static_cast<size_t>(n * segments));
  for (int k = 0; k < n; ++k)
    for (int s = 0; s < segments; ++s) {
      // The whole pole row refers to the vertex made at s = 0, which is built first. A sphere with
      // 2 rings and 8 segments has 26 vertices this way, against 144 when flat.
      if ((k == 0 || k == n - 1) && s > 0) {
        index[static_cast<size_t>(k * segments + s)] = index[static_cast<size_t>(k * segments)];
        continue;
      }
      Vector3 normal;
      Vector3 p = point(k, s, &normal);
      if (k == 0) normal = {0, 1, 0};
      if (k == n - 1) normal = {0, -1, 0};
      index[static_cast<size_t>(k * segments + s)] = AddVertex(p, normal, color);
    }
  auto at = [&](int k, int s) { return index[static_cast<size_t>(k * segments + s % segments)]; };
  for (int k = 0; k + 1 < n; ++k)
    for (int s = 0; s < segments; ++s) {
      if (k == 0) {
        AddIndexedTriangle(at(1, s), at(0, 0), at(1, s + 1));
      } else if (k + 1 == n - 1) {
        AddIndexedTriangle(at(n - 1, 0), at(k, s), at(k, s + 1));
      } else {
        AddIndexedTriangle(at(k + 1, s), at(k, s), at(k, s + 1));
        AddIndexedTriangle(at(k + 1, s), at(k, s + 1), at(k + 1, s + 1));
      }
    }
}

// Starts from the 12 corners of an icosahedron on the unit sphere and subdivides them. Only then
// are the corners pushed in or out, stretched by the radii and moved to the center. Each
// subdivision makes four triangles of one: 20, 80, 320.
void MeshBuilder::AddRock(Vector3 center, Vector3 radii, int subdivisions, float roughness, uint32_t seed,
                          Color32 color) {
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vector3> v = {{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (Vector3& p : v) p = p.normalized();
  std::vector<std::array<uint32_t, 3>> f = {
      {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  // The table is wound one way; turn every face clockwise seen from outside.
  for (auto& tri : f)
    if (Vector3::Dot(Vector3::Cross(v[tri[1]] - v[tri[0]], v[tri[2]] - v[tri[0]]), v[tri[0]]) < 0)
      std::swap(tri[1], tri[2]);
  for (int s = 0; s < subdivisions; ++s) {
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
    // Neighbouring triangles ask for the same edge in opposite directions, so the key is sorted
    // and both get one vertex. With separate vertices the random push would tear the edge open.
    auto midpoint = [&](uint32_t a, uint32_t b) {
      auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      v.push_back(((v[a] + v[b]) * 0.5f).normalized());
      uint32_t i = static_cast<uint32_t>(v.size() - 1);
      mid[key] = i;
      return i;
    };
    std::vector<std::array<uint32_t, 3>> next;
    for (const auto& tri : f) {
      uint32_t ab = midpoint(tri[0], tri[1]), bc = midpoint(tri[1], tri[2]), ca = midpoint(tri[2], tri[0]);
      next.push_back({tri[0], ab, ca});
      next.push_back({tri[1], bc, ab});
      next.push_back({tri[2], ca, bc});
      next.push_back({ab, bc, ca});
    }
    f = std::move(next);
  }
  engine::Random random(seed);
  for (Vector3& p : v) {
    // One draw per shared corner, so all faces around it move together. A roughness of 0.2 gives
    // factors from 0.8 to 1.2; it should stay below 1 so that no corner reaches the middle.
    float k = 1.0f + roughness * (random.Value() * 2.0f - 1.0f);
    p = center + Vector3::Scale(p * k, radii);
  }
  for (const auto& tri : f) AddTriangle(v[tri[0]], v[tri[1]], v[tri[2]], color);
}

void MeshBuilder::AddPrism(const std::vector<Vector2>& polygon, float depth, Color32 sides, Color32 caps) {
  if (polygon.size() < 3) {
    engine::Log::Error("MeshBuilder: a prism needs a polygon of at least three corners.");
    return;
  }
  float zf = -depth * 0.5f, zb = depth * 0.5f;
  auto at = [&](size_t i, float z) { return Vector3{polygon[i].x, polygon[i].y, z}; };
  size_t n = polygon.size();
  // Both caps are fans from corner 0, which is why the polygon has to be convex. The back cap runs
  // in reverse order to face the other way. Five corners give three triangles per cap and five
  // side quads, 16 triangles in all.
  for (size_t i = 1; i + 1 < n; ++i) {
    AddTriangle(at(0, zf), at(i, zf), at(i + 1, zf), caps);
    AddTriangle(at(0, zb), at(i + 1, zb), at(i, zb), caps);
  }
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    AddQuad(at(i, zb), at(j, zb), at(j, zf), at(i, zf), sides);
  }
}

// Leaves the builder unchanged, so more can be added and built again as a separate mesh. Open
// frames need no Pop first.
std::shared_ptr<engine::Mesh> MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetName(std::move(name));
  mesh->SetVertices(positions_);
  mesh->SetNormals(normals_);
  mesh->SetColors(colors_);
  mesh->SetTriangles(indices_);
  return mesh;
}

}  // namespace haulhold
