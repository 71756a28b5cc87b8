#include <algorithm>
#include <cmath>

#include "engine/nav/internal/nav_mesh_impl.h"

namespace engine {

namespace {

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
Vector3 FlatDirection(Vector3 from, Vector3 to) {
  Vector3 d{to.x - from.x, 0, to.z - from.z};
  float m = d.magnitude();
  return m > 1e-6f ? d / m : Vector3{};
}
Vector3 ClampLength(Vector3 v, float most) {
  float m = v.magnitude();
  return m > most && m > 0 ? v * (most / m) : v;
}

}  // namespace

int GridCrowd::Add(Vector3 at, float radius, float height) {
  for (size_t i = 0; i < agents.size(); ++i) {
    if (agents[i].used) continue;
    Vector3 on;
    if (!mesh.Nearest(at, on)) return -1;
    agents[i] = {};
    agents[i].used = true;
    agents[i].position = on;
    agents[i].radius = radius;
    agents[i].height = height;
    return static_cast<int>(i);
  }
  return -1;
}

void GridCrowd::update(float dt, std::nullptr_t) {
  if (dt <= 0) return;
  // Steering: towards the next corner, slowing within two radii of the path's end
  // (as Detour's crowd does), and away from neighbours that are near.
  for (GridAgent& a : agents) {
    if (!a.used) continue;
    Vector3 desired;
    if (a.hasTarget && !a.corners.empty()) {
      const float reach = std::max(0.1f, a.velocity.magnitude() * dt + 0.01f);
      // A corner is passed once it is reached or the leg after it is in a straight line.
      while (a.corners.size() > 1 &&
             (Flat(a.position, a.corners.front()) < reach || mesh.Straight(a.position, a.corners[1])))
        a.corners.erase(a.corners.begin());
      const Vector3 next = a.corners.front();
      float speed = a.maxSpeed;
      if (a.corners.size() == 1) {
        const float slowDown = a.radius * 2;
        speed *= std::min(1.0f, Flat(a.position, next) / slowDown);
      }
      Vector3 direction = FlatDirection(a.position, next);
      if (a.corners.size() > 1) {
        // Turning before the corner, towards the leg after it (Detour's smooth steering).
        const float toNext = Flat(a.position, next);
        direction = (direction * toNext - FlatDirection(a.position, a.corners[1]) * (toNext * 0.5f));
        direction = Vector3{direction.x, 0, direction.z}.normalized();
      }
      desired = direction * speed;
    }
    if (a.avoid && a.maxSpeed > 0) {
      Vector3 away;
      for (const GridAgent& o : agents) {
        if (!o.used || &o == &a) continue;
        const float keep = (a.radius + o.radius) * 2, d = Flat(a.position, o.position);
        if (d >= keep) continue;
        Vector3 dir = d > 1e-4f ? FlatDirection(o.position, a.position) : Vector3{1, 0, 0};
        away = away + dir * (a.maxSpeed * (1 - d / keep));
      }
      desired = ClampLength(desired + away, a.maxSpeed);
    }
    a.velocity = a.velocity + ClampLength(desired - a.velocity, a.maxAcceleration * dt);
    a.velocity.y = 0;
  }
  // Moving: each agent as far as the ground lets it, sliding along an edge it meets.
  for (GridAgent& a : agents) {
    if (!a.used) continue;
    Vector3 to = a.position + a.velocity * dt;
    if (!mesh.OnGround(to)) {
      Vector3 alongX{to.x, a.position.y, a.position.z}, alongZ{a.position.x, a.position.y, to.z};
      if (mesh.OnGround(alongX)) {
        to = alongX;
        a.velocity.z = 0;
      } else if (mesh.OnGround(alongZ)) {
        to = alongZ;
        a.velocity.x = 0;
      } else {
        to = a.position;
        a.velocity = {};
      }
    }
    a.position = to;
  }
  // Agents that mind others do not overlap them.
  for (GridAgent& a : agents) {
    if (!a.used || !a.avoid) continue;
    Vector3 push;
    for (const GridAgent& o : agents) {
      if (!o.used || &o == &a) continue;
      const float d = Flat(a.position, o.position), overlap = a.radius + o.radius - d;
      if (overlap <= 0) continue;
      Vector3 dir = d > 1e-4f ? FlatDirection(o.position, a.position) : Vector3{1, 0, 0};
      push = push + dir * (overlap * 0.5f);
    }
    Vector3 to = a.position + push;
    if (push.sqrMagnitude() > 0 && mesh.OnGround(to)) a.position = to;
  }
}

}  // namespace engine
