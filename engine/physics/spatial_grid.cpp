/*
 * Keeps entry ids in the cells of a hashed 2D grid and updates them as their boxes change. Set
 * turns a box into an inclusive cell rectangle with RangeOf and does nothing more when that equals
 * the stored one; otherwise Unlink takes the id out using the old rectangle and Link puts it in
 * using the new. FindCell and GetOrAddCell map cell coordinates to an index into cells_ by linear
 * probing. The rectangle in entries_ must match where the id is linked, or Unlink would miss
 * cells.
 */
#include "engine/physics/spatial_grid.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {

// Entries spanning more cells than this go to the list every query visits.
constexpr double kBigCells = 256;
constexpr float kMaxCoord = 1 << 24;  // keeps cell numbers well inside int

uint64_t Key(int x, int z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }

// Both halves of the key must reach the low bits the table uses: a plain multiply
// carries x (the high half) only upwards, so every cell of a row shared one chain.
size_t Hash(uint64_t k) {
  k ^= k >> 33;
  k *= 0xFF51AFD7ED558CCDull;
  k ^= k >> 33;
  return static_cast<size_t>(k);
}

}  // namespace

// cellSize_ is declared before invCell_, so the inverse is taken from the corrected size; zero,
// negative and NaN sizes become 2.
SpatialGrid::SpatialGrid(float cellSize) : cellSize_(cellSize > 0 ? cellSize : 2.0f), invCell_(1.0f / cellSize_) {
  keys_.assign(256, 0);
  slots_.assign(256, -1);
}

SpatialGrid::Range SpatialGrid::RangeOf(const Aabb& box) const {
  Range r;
  r.present = true;
  bool finite = std::isfinite(box.min.x) && std::isfinite(box.min.z) && std::isfinite(box.max.x) &&
                std::isfinite(box.max.z) && std::fabs(box.min.x) < kMaxCoord && std::fabs(box.max.x) < kMaxCoord &&
                std::fabs(box.min.z) < kMaxCoord && std::fabs(box.max.z) < kMaxCoord;
  if (!finite) {
    // The widest range makes a query with such a box take in each populated cell; as an entry it
    // goes to big_.
    r.big = true;
    r.x0 = r.z0 = INT_MIN;
    r.x1 = r.z1 = INT_MAX;
    return r;
  }
  // Floor keeps negative coordinates apart from positive ones: with cells of 2, x from -0.5 to 3
  // gives cells -1 to 1, where a cast alone would start at 0.
  r.x0 = static_cast<int>(std::floor(box.min.x * invCell_));
  r.z0 = static_cast<int>(std::floor(box.min.z * invCell_));
  r.x1 = static_cast<int>(std::floor(box.max.x * invCell_));
  r.z1 = static_cast<int>(std::floor(box.max.z * invCell_));
  r.big = static_cast<double>(r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > kBigCells;
  return r;
}

int SpatialGrid::FindCell(int x, int z) const {
  uint64_t k = Key(x, z);
  size_t mask = slots_.size() - 1;
  for (size_t i = Hash(k) & mask;; i = (i + 1) & mask) {
    int s = slots_[i];
    if (s < 0) return -1;
    if (keys_[i] == k) return s;
  }
}

int SpatialGrid::GetOrAddCell(int x, int z) {
  if (int found = FindCell(x, z); found >= 0) return found;
  // Growing at half load keeps empty slots to end FindCell's probe: the 129th cell doubles 256
  // slots to 512, still the power of two the mask needs.
  if ((cells_.size() + 1) * 2 > slots_.size()) Grow();
  uint64_t k = Key(x, z);
  size_t mask = slots_.size() - 1;
  size_t i = Hash(k) & mask;
  while (slots_[i] >= 0) i = (i + 1) & mask;
  keys_[i] = k;
  slots_[i] = static_cast<int>(cells_.size());
  cells_.push_back({x, z, {}});
  return slots_[i];
}

void SpatialGrid::Grow() {
  size_t n = slots_.size() * 2;
  keys_.assign(n, 0);
  slots_.assign(n, -1);
  for (size_t c = 0; c < cells_.size(); ++c) {
    uint64_t k = Key(cells_[c].x, cells_[c].z);
    size_t i = Hash(k) & (n - 1);
    while (slots_[i] >= 0) i = (i + 1) & (n - 1);
    keys_[i] = k;
    slots_[i] = static_cast<int>(c);
  }
}

void SpatialGrid::Link(int id) {
  const Range& r = entries_[id];
  if (r.big) {
    big_.push_back(id);
    return;
  }
  for (int x = r.x0; x <= r.x1; ++x)
    for (int z = r.z0; z <= r.z1; ++z) cells_[GetOrAddCell(x, z)].ids.push_back(id);
}

void SpatialGrid::Unlink(int id) {
  const Range& r = entries_[id];
  auto drop = [id](std::vector<int>& v) {
    auto it = std::find(v.begin(), v.end(), id);
    if (it != v.end()) {
      *it = v.back();
      v.pop_back();
    }
  };
  if (r.big) {
    drop(big_);
    return;
  }
  for (int x = r.x0; x <= r.x1; ++x)
    for (int z = r.z0; z <= r.z1; ++z)
      if (int c = FindCell(x, z); c >= 0) drop(cells_[c].ids);
}

void SpatialGrid::Set(int id, const Aabb& box) {
  if (id < 0) return;
  if (id >= static_cast<int>(entries_.size())) {
    entries_.resize(id + 1);
    stamps_.resize(id + 1, 0);
  }
  Range r = RangeOf(box);
  Range& e = entries_[id];
  if (e.present && e.big == r.big && e.x0 == r.x0 && e.z0 == r.z0 && e.x1 == r.x1 && e.z1 == r.z1) return;
  if (e.present) Unlink(id);
  e = r;
  Link(id);
}

void SpatialGrid::Remove(int id) {
  if (!Contains(id)) return;
  Unlink(id);
  entries_[id] = Range{};
}

}  // namespace engine
