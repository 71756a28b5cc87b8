#pragma once
// A navigation mesh built with Recast from a level's sources, with its Detour query
// and its crowd (the agents that walk on it).
//
// The navigation module's public headers are the ones in engine/nav/; levels get their
// mesh through a NavMeshSurface. engine/nav/internal/ (the Detour state and the build's
// sources) is the module's own.
#include <memory>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/physics/geometry.h"

namespace engine {

struct NavMeshSources;

class NavMesh {
 public:
  // Null (with a log line) when the sources hold nothing walkable or a stage fails.
  static std::shared_ptr<NavMesh> Build(const NavMeshSources& sources, const NavMeshSettings& settings = {});
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshSettings& Settings() const;
  int PolygonCount() const;
  Aabb Bounds() const;

  // The point of the mesh nearest to `p` within `maxDistance` (any distance by default).
  bool SamplePosition(Vector3 p, Vector3& nearest, float maxDistance = -1) const;
  // Length of the shortest path between the mesh points nearest to `from` and `to`;
  // negative when there is none.
  float PathLength(Vector3 from, Vector3 to) const;
  // The corners of that path, from its start to its end; empty when there is none.
  std::vector<Vector3> FindPath(Vector3 from, Vector3 to) const;

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  NavMesh();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
