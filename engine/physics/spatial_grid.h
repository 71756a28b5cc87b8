#pragma once
// The broad phase: a uniform grid over the ground plane (x, z), hashed so that it
// needs no bounds. Levels are flat islands, so height is left to the exact tests.
// Moving an entry touches only the cells it leaves and enters; a query visits the
// cells under its box, so neither depends on how many entries the level holds.
// Entries wider than a few hundred cells (the ground, a territory) sit in a short
// list that every query visits.
#include <cstdint>
#include <vector>

#include "engine/physics/geometry.h"

namespace engine {

class SpatialGrid {
 public:
  explicit SpatialGrid(float cellSize = 2.0f);

  // Puts entry `id` (small, dense integers) at `box`, inserting or moving it.
  void Set(int id, const Aabb& box);
  void Remove(int id);
  bool Contains(int id) const { return id >= 0 && id < static_cast<int>(entries_.size()) && entries_[id].present; }

  // Calls f(id) once for each entry whose cells meet `box`; the caller tests exactly.
  // f must not change the grid.
  template <class F>
  void Query(const Aabb& box, F&& f);

  float CellSize() const { return cellSize_; }

 private:
  struct Range {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool big = false;
    bool present = false;
  };
  struct Cell {
    int x, z;
    std::vector<int> ids;
  };

  Range RangeOf(const Aabb& box) const;
  int FindCell(int x, int z) const;
  int GetOrAddCell(int x, int z);
  void Unlink(int id);
  void Link(int id);
  void Grow();
  bool Visit(int id) {
    if (stamps_[id] == stamp_) return false;
    stamps_[id] = stamp_;
    return true;
  }

  float cellSize_, invCell_;
  std::vector<Range> entries_;
  std::vector<uint32_t> stamps_;
  uint32_t stamp_ = 0;
  std::vector<Cell> cells_;
  // Open addressing from packed (x, z) to an index into cells_; cells are never removed.
  std::vector<uint64_t> keys_;
  std::vector<int> slots_;
  std::vector<int> big_;
};

template <class F>
void SpatialGrid::Query(const Aabb& box, F&& f) {
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
  }
  for (int id : big_)
    if (Visit(id)) f(id);
  Range q = RangeOf(box);
  if (q.big || static_cast<double>(q.x1 - q.x0 + 1) * (q.z1 - q.z0 + 1) > static_cast<double>(cells_.size())) {
    // A query wider than the populated grid walks the cells instead of the area.
    for (const Cell& c : cells_) {
      if (c.x < q.x0 || c.x > q.x1 || c.z < q.z0 || c.z > q.z1) continue;
      for (int id : c.ids)
        if (Visit(id)) f(id);
    }
    return;
  }
  for (int x = q.x0; x <= q.x1; ++x)
    for (int z = q.z0; z <= q.z1; ++z) {
      int ci = FindCell(x, z);
      if (ci < 0) continue;
      for (int id : cells_[ci].ids)
        if (Visit(id)) f(id);
    }
}

}  // namespace engine
