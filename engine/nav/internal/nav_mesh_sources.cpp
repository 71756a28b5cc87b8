/*
 * Flattens boxes, balls, capsules and cylinders into one triangle list for the mesh build.
 * FromColliders picks the colliders and hands their shapes to AddShape, which splits boxes into
 * faces and passes the rest to AddCylinder or AddBox; everything ends in AddTriangle. Each solid
 * is closed and its faces wound outwards, because the build reads the winding to tell floors from
 * ceilings.
 */
#include "engine/nav/internal/nav_mesh_sources.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/kinematic_body.h"

namespace engine {

namespace {

// The range is checked first, since shifting a 32-bit mask by a negative amount or by 32 or more
// is undefined.
bool OnLayers(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

// Recast tells up-facing triangles by this winding; keep every face pointing out.
Vector3 RecastNormal(Vector3 a, Vector3 b, Vector3 c) {
  // The cross product of two edges, not normalised, as callers use only its sign. For (0, 0, 0),
  // (0, 0, 1), (1, 0, 0) it is (0, 1, 0), which faces up.
  Vector3 e0 = b - a, e1 = c - a;
  return {e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
}

}  // namespace

// Corners are not shared, so triangle t owns vertices 3t to 3t + 2. The walkable entry must be
// added with it, as TriangleCount relies on that array.
void NavMeshSources::AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool ground) {
  int base = static_cast<int>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  triangles.insert(triangles.end(), {base, base + 1, base + 2});
  walkable.push_back(ground ? 1 : 0);
}

void NavMeshSources::AddShape(const WorldShape& s, bool ground) {
  auto face = [&](Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 centre) {
    Vector3 out = (p0 + p2) * 0.5f - centre;
    // The four points must run round the face, making p0 to p2 a diagonal. Swapping p1 and p3 then
    // reverses the winding without changing the face.
    if (Vector3::Dot(RecastNormal(p0, p1, p2), out) < 0) std::swap(p1, p3);
    AddTriangle(p0, p1, p2, ground);
    AddTriangle(p0, p2, p3, ground);
  };
  if (s.kind == WorldShape::Kind::Box) {
    Vector3 corner[8];
    // The bits of i choose the sides: 5 is binary 101, so +x, -y, +z. Each row of the table below
    // walks round one face; {0, 2, 6, 4} has bit 0 clear throughout and is the -x side.
    for (int i = 0; i < 8; ++i)
      corner[i] = s.center + s.axis[0] * (i & 1 ? s.half.x : -s.half.x) + s.axis[1] * (i & 2 ? s.half.y : -s.half.y) +
                  s.axis[2] * (i & 4 ? s.half.z : -s.half.z);
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) face(corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]], s.center);
    return;
  }
  Vector3 axis = s.b - s.a;
  // A ball has both ends at one point and counts as upright. So does a capsule leaning up to about
  // 8 degrees, whose lean is then ignored.
  bool upright = axis.sqrMagnitude() < 1e-12f || std::fabs(axis.normalized().y) > 0.99f;
  if (!upright) {
    // Lying capsules are rare in a level: their bounds will do.
    Aabb box = s.Bounds();
    AddBox((box.min + box.max) * 0.5f, box.max - box.min, ground);
    return;
  }
  // The round ends are included: ends at heights 1 and 2 with radius 0.5 give a prism from 0.5 to
  // 2.5.
  float low = std::min(s.a.y, s.b.y) - s.radius, high = std::max(s.a.y, s.b.y) + s.radius;
  AddCylinder({s.a.x, low, s.a.z}, s.radius, high - low, ground);
}

void NavMeshSources::AddBox(Vector3 center, Vector3 size, bool ground) {
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  s.center = center;
  s.half = size * 0.5f;
  AddShape(s, ground);
}

void NavMeshSources::AddCylinder(Vector3 base, float radius, float height, bool ground) {
  // With 12 sides the corners lie at radius / cos(15°), about 1.035 times the radius.
  const int n = 12;
  // The prism's flats sit on the circle's tangents, so it covers the whole cylinder.
  float r = radius / std::cos(Mathf::PI / n);
  Vector3 top = base + Vector3{0, height, 0};
  Vector3 mid = base + Vector3{0, height * 0.5f, 0};
  for (int i = 0; i < n; ++i) {
    float a0 = 2 * Mathf::PI * i / n, a1 = 2 * Mathf::PI * (i + 1) / n;
    Vector3 d0{std::cos(a0) * r, 0, std::sin(a0) * r}, d1{std::cos(a1) * r, 0, std::sin(a1) * r};
    Vector3 p[4] = {base + d0, base + d1, top + d1, top + d0};
    Vector3 out = (p[0] + p[2]) * 0.5f - mid;
    if (Vector3::Dot(RecastNormal(p[0], p[1], p[2]), out) < 0) std::swap(p[1], p[3]);
    AddTriangle(p[0], p[1], p[2], ground);
    AddTriangle(p[0], p[2], p[3], ground);
    // Caps as fans from the centres.
    Vector3 t0 = top, t1 = top + d0, t2 = top + d1;
    // The top cap must face up to count as floor, and the bottom cap down.
    if (RecastNormal(t0, t1, t2).y < 0) std::swap(t1, t2);
    AddTriangle(t0, t1, t2, ground);
    Vector3 b0 = base, b1 = base + d0, b2 = base + d1;
    if (RecastNormal(b0, b1, b2).y > 0) std::swap(b1, b2);
    AddTriangle(b0, b1, b2, ground);
  }
}

Aabb NavMeshSources::Bounds() const {
  if (vertices.empty()) return {};
  // Starts from a real vertex, so the origin is not drawn into the box.
  Aabb b{vertices[0], vertices[0]};
  for (Vector3 v : vertices) b = Aabb::Union(b, Aabb{v, v});
  return b;
}

NavMeshSources NavMeshSources::FromColliders(const GameObject& root, uint32_t walkableLayers, uint32_t obstacleLayers) {
  NavMeshSources out;
  for (const Collider* c : root.GetComponentsInChildren<Collider>()) {
    if (c->IsTrigger() || !c->IsLive()) continue;
    // What moves is no part of the level's shape: characters, agents, kinematic
    // bodies (a level's bots are built with it, their movers still on).
    if (ComponentCast<CharacterController>(c)) continue;
    const GameObject& o = c->gameObject();
    if (o.GetComponentInParent<NavMeshAgent>() || o.GetComponentInParent<KinematicBody>()) continue;
    int layer = c->Layer();
    // The walkable mask is tested first, so a layer in both masks becomes ground.
    if (OnLayers(layer, walkableLayers)) {
      out.AddShape(c->Shape(), true);
    } else if (OnLayers(layer, obstacleLayers)) {
      out.AddShape(c->Shape(), false);
    }
  }
  return out;
}

}  // namespace engine
