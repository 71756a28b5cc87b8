#pragma once
// Inside the navigation module only: the Detour objects behind a NavMesh (or, built
// with HH_NAV_GRID, the grid that stands in for them).
#ifdef HH_NAV_GRID
#include "engine/nav/grid/grid_impl.h"
#else
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/nav_mesh.h"

namespace engine {

struct NavMesh::Impl {
  NavMeshSettings settings;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  Aabb bounds;
  int polygons = 0;

  ~Impl();
  // The polygon nearest to `p` (and the point on it), searching near first and then,
  // unless `maxDistance` limits it, the whole mesh. 0 when there is none.
  dtPolyRef Nearest(Vector3 p, Vector3& out, float maxDistance = -1) const;
};

}  // namespace engine

#endif
