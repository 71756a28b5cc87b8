#pragma once
// The input of a navigation mesh build: triangles that may be walked on (where they
// are not too steep) and solid obstacles, which are never walkable, nor is anything
// within an agent's radius of them. Give shapes directly, or gather the solid
// colliders of a level: those on the walkable layers become ground, those on the
// obstacle layers obstacles; triggers and whatever moves (character movers, agents,
// kinematic bodies and their children) are left out.
#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/physics/geometry.h"

namespace engine {

class Collider;
class GameObject;

struct NavMeshSources {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;       // three vertex indices each
  std::vector<uint8_t> walkable;    // per triangle: 1 ground, 0 obstacle

  void AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool ground);
  // A box (all six faces), a ball or capsule (as a 12-sided prism around it).
  void AddShape(const WorldShape& shape, bool ground);
  void AddBox(Vector3 center, Vector3 size, bool ground);
  // An upright cylinder standing on `base`.
  void AddCylinder(Vector3 base, float radius, float height, bool ground);

  int TriangleCount() const { return static_cast<int>(walkable.size()); }
  bool Empty() const { return walkable.empty(); }
  Aabb Bounds() const;

  // The live solid colliders under `root` (itself included).
  static NavMeshSources FromColliders(const GameObject& root, uint32_t walkableLayers, uint32_t obstacleLayers);
};

}  // namespace engine
