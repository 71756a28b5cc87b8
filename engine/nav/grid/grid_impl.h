#pragma once
// Inside the navigation module only: the grid behind a NavMesh where Recast and Detour
// cannot be had (the browser build; Debian ships them compiled for the desktop only).
// The walkable ground is a grid of square cells `cellSize` across, each with the height
// of its floor, kept `agentRadius` away from obstacles and edges as Recast keeps it;
// paths go cell to cell (A*) and are pulled straight between the corners that need
// them; the crowd steers its agents along them, keeping them apart on the way.
//
// Cost: a 60 x 60 island is 240 x 240 cells (a few milliseconds to build); a path
// searches at most the cells of its start's connected piece.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace engine {

struct GridAgent {
  bool used = false;
  Vector3 position, velocity;
  float radius = 0.5f, height = 2, maxSpeed = 3.5f, maxAcceleration = 8;
  bool avoid = true;
  bool hasTarget = false;
  std::vector<Vector3> corners;  // what is left of the path; the last is its end
};

struct GridCrowd {
  GridCrowd(const NavMesh::Impl& mesh, int maxAgents) : mesh(mesh), agents(static_cast<size_t>(maxAgents)) {}
  // The agent at the mesh point nearest to `at`; -1 when the crowd is full.
  int Add(Vector3 at, float radius, float height);
  void Remove(int index) { agents[static_cast<size_t>(index)] = {}; }
  GridAgent& Agent(int index) { return agents[static_cast<size_t>(index)]; }
  // One step of every agent (named as Detour's, which Navigation calls).
  void update(float dt, std::nullptr_t);

  const NavMesh::Impl& mesh;
  std::vector<GridAgent> agents;
};

struct NavMesh::Impl {
  NavMeshSettings settings;
  Aabb bounds;
  int polygons = 0;  // walkable cells
  float originX = 0, originZ = 0;  // the outer corner of cell (0, 0)
  float cell = 0.25f;
  int width = 0, depth = 0;  // cells along x and z
  std::vector<float> floor;  // per cell: its floor's height
  std::vector<int> region;   // per cell: its connected piece; -1 where not walkable
  std::unique_ptr<GridCrowd> crowd;

  Impl();
  ~Impl();

  int Index(int x, int z) const { return z * width + x; }
  bool Walkable(int x, int z) const { return x >= 0 && z >= 0 && x < width && z < depth && region[Index(x, z)] >= 0; }
  // The walkable cell under `p`, or -1.
  int CellAt(float x, float z) const;
  Vector3 Center(int index) const;
  // The mesh point nearest to `p` (within `maxDistance` when that is not negative):
  // its cell's index + 1, or 0 when there is none.
  uint64_t Nearest(Vector3 p, Vector3& out, float maxDistance = -1) const;
  // The cells from `from` to `to` (indices); when `to` cannot be reached, to the
  // reachable cell nearest to it, and `reached` is false. False when `from` is no cell.
  bool SearchCells(int from, int to, std::vector<int>& cells, bool& reached) const;
  // Whether an agent's centre can go straight from a to b over walkable cells.
  bool Straight(Vector3 a, Vector3 b) const;
  // The corners of the walk from `from` along `cells` to `to`: the turns only, then `to`.
  std::vector<Vector3> Corners(Vector3 from, Vector3 to, const std::vector<int>& cells) const;
  // `p` kept on the ground: its floor's height where it stands on a cell, else false.
  bool OnGround(Vector3& p) const;
};

}  // namespace engine
