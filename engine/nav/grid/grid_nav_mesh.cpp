/*
 * Turns level triangles into a grid of walkable cells and answers position and path queries on it.
 * Build finds each cell's floor, closes cells under solids, keeps an agent's radius from edges,
 * then numbers the connected pieces; each stage reads what the one before left in the grid.
 * FindPath snaps both ends with Nearest, searches cells with SearchCells and reduces them to turns
 * with Corners. A region of 0 or more means walkable, and the queries and the crowd both rely on
 * that.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/nav/internal/nav_mesh_impl.h"
#include "engine/nav/internal/nav_mesh_sources.h"

namespace engine {

namespace {

// Lower than any real height, so std::max replaces it with the first ground found. A cell still
// holding it has no ground at all.
constexpr float kNoFloor = -std::numeric_limits<float>::infinity();

std::shared_ptr<NavMesh> Fail(const char* stage) {
  Log::Error(Format("Navigation mesh not built: {0}.", stage));
  return nullptr;
}

// Where each triangle covers a cell's centre, `visit(cell index, height there)`.
template <class Visit>
void Rasterize(const NavMesh::Impl& m, Vector3 a, Vector3 b, Vector3 c, Visit visit) {
  // Twice the signed area seen from above; the sign follows the winding, so both windings are
  // handled below.
  const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
  if (std::fabs(area) < 1e-9f) return;  // upright: it covers no area seen from above
  auto cellOf = [&](float v, float origin) { return static_cast<int>(std::floor((v - origin) / m.cell)); };
  // The triangle's bounding box in cells, clipped to the grid so that `visit` never gets an index
  // outside it.
  const int x0 = std::max(0, cellOf(std::min({a.x, b.x, c.x}), m.originX));
  const int x1 = std::min(m.width - 1, cellOf(std::max({a.x, b.x, c.x}), m.originX));
  const int z0 = std::max(0, cellOf(std::min({a.z, b.z, c.z}), m.originZ));
  const int z1 = std::min(m.depth - 1, cellOf(std::max({a.z, b.z, c.z}), m.originZ));
  // The slack grows with the triangle, as the weights do. A centre on an edge shared by two
  // triangles then counts for both and is not lost to rounding between them.
  const float eps = 1e-5f * std::fabs(area);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const float px = m.originX + (x + 0.5f) * m.cell, pz = m.originZ + (z + 0.5f) * m.cell;
      // Barycentric weights of the centre, signed as the triangle's area.
      const float wa = (b.x - px) * (c.z - pz) - (c.x - px) * (b.z - pz);
      const float wb = (c.x - px) * (a.z - pz) - (a.x - px) * (c.z - pz);
      // Taking the remainder makes the three weights add up to `area`, so dividing by it below
      // gives a proper average of the corner heights.
      const float wc = area - wa - wb;
      const bool inside = area > 0 ? (wa >= -eps && wb >= -eps && wc >= -eps) : (wa <= eps && wb <= eps && wc <= eps);
      if (inside) visit(m.Index(x, z), (wa * a.y + wb * b.y + wc * c.y) / area);
    }
}

}  // namespace

NavMesh::Impl::Impl() = default;
NavMesh::Impl::~Impl() = default;

int NavMesh::Impl::CellAt(float x, float z) const {
  // floor and not a plain cast: a cast rounds towards zero and would put a point just outside the
  // low edge into cell 0.
  const int cx = static_cast<int>(std::floor((x - originX) / cell));
  const int cz = static_cast<int>(std::floor((z - originZ) / cell));
  return Walkable(cx, cz) ? Index(cx, cz) : -1;
}

Vector3 NavMesh::Impl::Center(int index) const {
  // Undoes Index: with a width of 10, index 23 is x = 3, z = 2.
  const int x = index % width, z = index / width;
  return {originX + (x + 0.5f) * cell, floor[static_cast<size_t>(index)], originZ + (z + 0.5f) * cell};
}

// The incoming height is ignored. `p` is left untouched on failure, and the crowd goes on to try
// other positions then.
bool NavMesh::Impl::OnGround(Vector3& p) const {
  const int c = CellAt(p.x, p.z);
  if (c < 0) return false;
  p.y = floor[static_cast<size_t>(c)];
  return true;
}

uint64_t NavMesh::Impl::Nearest(Vector3 p, Vector3& out, float maxDistance) const {
  // An empty grid would give the clamps below an upper limit of -1, under their lower one.
  if (width == 0) return 0;
  // Rings of cells round the one under p (or the grid's nearest, for a p outside it:
  // no cell is nearer to p than to that one), until a ring cannot hold a nearer point.
  const int px = std::clamp(static_cast<int>(std::floor((p.x - originX) / cell)), 0, width - 1);
  const int pz = std::clamp(static_cast<int>(std::floor((p.z - originZ) / cell)), 0, depth - 1);
  // A given limit acts as the first best distance, and a point exactly at the limit is still
  // accepted.
  float best = maxDistance >= 0 ? maxDistance : std::numeric_limits<float>::infinity();
  int found = -1;
  Vector3 foundPoint;
  const int rings = std::max(width, depth);
  for (int k = 0; k <= rings; ++k) {
    // Cells in ring k are at least (k - 1) cells away. With cells of 0.25 and a best of 0.6, ring
    // 3 (0.5) is still searched and ring 4 (0.75) ends the loop.
    if ((k - 1) * cell > best) break;
    // The first and last rows of a ring are walked cell by cell. The rows between belong to it
    // only at their two ends, hence the step of 2 * k.
    for (int z = pz - k; z <= pz + k; ++z)
      for (int x = px - k; x <= px + k; x += (z == pz - k || z == pz + k) ? 1 : 2 * k) {
        if (!Walkable(x, z)) {
          if (k == 0) break;
          continue;
        }
        // The nearest point of the cell's square, on its floor.
        const float x0 = originX + x * cell, z0 = originZ + z * cell;
        Vector3 q{std::clamp(p.x, x0, x0 + cell), floor[static_cast<size_t>(Index(x, z))], std::clamp(p.z, z0, z0 + cell)};
        // Measured in three dimensions, so a floor far above or below `p` can lose to one further
        // off sideways.
        const float d = (q - p).magnitude();
        if (d <= best) {
          if (d == best && found >= 0) continue;
          best = d;
          found = Index(x, z);
          foundPoint = q;
        }
        if (k == 0) break;
      }
  }
  if (found < 0) return 0;
  out = foundPoint;
  // Shifted by one so that cell 0 differs from "none"; callers subtract it again.
  return static_cast<uint64_t>(found) + 1;
}

bool NavMesh::Impl::SearchCells(int from, int to, std::vector<int>& cells, bool& reached) const {
  cells.clear();
  reached = false;
  if (from < 0 || region[static_cast<size_t>(from)] < 0) return false;
  const int piece = region[static_cast<size_t>(from)];
  // Unreachable: the goal becomes the start's piece's cell nearest to it.
  int goal = to;
  if (to < 0 || region[static_cast<size_t>(to)] != piece) {
    // With no goal cell at all the start is its own target, and the path is that single cell.
    const Vector3 target = to >= 0 ? Center(to) : Center(from);
    float best = std::numeric_limits<float>::infinity();
    // Scans the whole grid, so an unreachable goal costs a pass over every cell before the search
    // begins.
    for (int i = 0; i < width * depth; ++i)
      if (region[static_cast<size_t>(i)] == piece) {
        const float d = (Center(i) - target).sqrMagnitude();
        if (d < best) best = d, goal = i;
      }
  } else {
    reached = true;
  }
  const Vector3 goalAt = Center(goal);
  // Cheapest cost over open ground with eight directions: diagonal steps for the shorter side,
  // straight ones for the rest. Offsets of 3 and 1 give 3 + 0.41 = 3.41. It must not exceed the
  // true cost, or the first arrival at the goal might not be the cheapest.
  auto heuristic = [&](int i) {
    const Vector3 c = Center(i);
    const float dx = std::fabs(c.x - goalAt.x), dz = std::fabs(c.z - goalAt.z);
    return std::max(dx, dz) + (std::sqrt(2.0f) - 1) * std::min(dx, dz);
  };
  std::vector<float> cost(static_cast<size_t>(width * depth), std::numeric_limits<float>::infinity());
  std::vector<int> parent(static_cast<size_t>(width * depth), -1);
  using Open = std::pair<float, int>;
  // std::greater puts the lowest estimate on top; the default order would give the highest.
  std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
  cost[static_cast<size_t>(from)] = 0;
  open.push({heuristic(from), from});
  const float climb = settings.agentMaxClimb;
  while (!open.empty()) {
    auto [f, i] = open.top();
    open.pop();
    if (i == goal) break;
    const float g = cost[static_cast<size_t>(i)];
    // A cell is pushed again whenever a cheaper way to it is found, and its older entries stay in
    // the queue. They show by an estimate above the present cost; the small margin absorbs
    // rounding.
    if (f - heuristic(i) > g + 1e-4f) continue;  // a stale entry
    const int x = i % width, z = i / width;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        const int nx = x + dx, nz = z + dz;
        if (!Walkable(nx, nz)) continue;
        // Diagonally only where both sides are open, so no path cuts a corner.
        if (dx != 0 && dz != 0 && (!Walkable(x + dx, z) || !Walkable(x, z + dz))) continue;
        const int n = Index(nx, nz);
        // Applies to drops as well as rises.
        if (std::fabs(floor[static_cast<size_t>(n)] - floor[static_cast<size_t>(i)]) > climb) continue;
        const float step = (dx != 0 && dz != 0) ? cell * std::sqrt(2.0f) : cell;
        if (g + step < cost[static_cast<size_t>(n)]) {
          cost[static_cast<size_t>(n)] = g + step;
          parent[static_cast<size_t>(n)] = i;
          open.push({g + step + heuristic(n), n});
        }
      }
  }
  // The start has no parent either, so a goal equal to the start is a valid path of one cell.
  if (parent[static_cast<size_t>(goal)] < 0 && goal != from) return false;
  // Follows parents back from the goal. The start keeps -1, since no step can beat its cost of 0,
  // and that ends the loop.
  for (int i = goal; i >= 0; i = parent[static_cast<size_t>(i)]) cells.push_back(i);
  std::reverse(cells.begin(), cells.end());
  return true;
}

bool NavMesh::Impl::Straight(Vector3 a, Vector3 b) const {
  const float length = std::hypot(b.x - a.x, b.z - a.z);
  // Samples lie at most a quarter of a cell apart: a length of 1 with cells of 0.25 takes 16
  // steps. The minimum of one keeps the division below valid when a and b coincide.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (cell * 0.25f))));
  int last = CellAt(a.x, a.z);
  if (last < 0) return false;
  for (int s = 1; s <= steps; ++s) {
    const float t = static_cast<float>(s) / static_cast<float>(steps);
    const int c = CellAt(a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t);
    if (c < 0) return false;
    // Compares neighbouring samples and not the two ends, so a long ramp passes while a single
    // high step does not.
    if (c != last &&
        std::fabs(floor[static_cast<size_t>(c)] - floor[static_cast<size_t>(last)]) > settings.agentMaxClimb)
      return false;
    last = c;
  }
  return true;
}

// Pulls the path straight greedily: from each anchor it advances along the cells until the next
// one is out of sight, then makes that cell the new anchor. `from` itself is not in the result,
// and `to` is appended even if the cells run out first.
std::vector<Vector3> NavMesh::Impl::Corners(Vector3 from, Vector3 to, const std::vector<int>& cells) const {
  std::vector<Vector3> corners;
  Vector3 anchor = from;
  size_t i = 0;
  while (!Straight(anchor, to) && i < cells.size()) {
    // The farthest cell along the path still in a straight line from the anchor.
    size_t j = i;
    while (j + 1 < cells.size() && Straight(anchor, Center(cells[j + 1]))) ++j;
    if (j == i && i + 1 < cells.size()) j = i + 1;  // never stand still
    anchor = Center(cells[j]);
    corners.push_back(anchor);
    i = j;
    if (i + 1 >= cells.size()) break;
  }
  corners.push_back(to);
  return corners;
}

// Each failed check logs its reason and returns null, so callers must test the result.
std::shared_ptr<NavMesh> NavMesh::Build(const NavMeshSources& src, const NavMeshSettings& s) {
  if (src.Empty()) return Fail("no walkable ground or obstacles were given");
  if (s.cellSize <= 0 || s.cellHeight <= 0 || s.agentHeight <= 0 || s.agentRadius < 0)
    return Fail("cell sizes and the agent's height must be positive");
  const Aabb b = src.Bounds();
  std::shared_ptr<NavMesh> out(new NavMesh());
  Impl& m = *out->impl_;
  m.settings = s;
  m.cell = s.cellSize;
  m.originX = b.min.x;
  m.originZ = b.min.z;
  // Rounded up so that a partial cell at the far edge is kept: 10.1 across at 0.25 is 40.4, hence
  // 41 cells.
  m.width = static_cast<int>(std::ceil((b.max.x - b.min.x) / s.cellSize));
  m.depth = static_cast<int>(std::ceil((b.max.z - b.min.z) / s.cellSize));
  if (m.width <= 0 || m.depth <= 0) return Fail("the sources have no extent");
  // Multiplied as double because the product of two large ints could overflow before the
  // comparison.
  if (static_cast<double>(m.width) * m.depth > 16e6) return Fail("the level is too large for its cell size");
  const size_t cells = static_cast<size_t>(m.width) * static_cast<size_t>(m.depth);

  // Floors: the highest ground that faces up no steeper than the slope allows.
  const float flatEnough = std::cos(s.agentMaxSlope * 3.14159265f / 180.0f);
  // Fills the three corners whatever it returns; the obstacle pass depends on that.
  auto triangle = [&](int t, Vector3& a, Vector3& b2, Vector3& c) {
    a = src.vertices[static_cast<size_t>(src.triangles[3 * t])];
    b2 = src.vertices[static_cast<size_t>(src.triangles[3 * t + 1])];
    c = src.vertices[static_cast<size_t>(src.triangles[3 * t + 2])];
    return Vector3::Cross(b2 - a, c - a).normalized().y > flatEnough;
  };
  m.floor.assign(cells, kNoFloor);
  for (int t = 0; t < src.TriangleCount(); ++t) {
    Vector3 a, b2, c;
    if (!src.walkable[static_cast<size_t>(t)] || !triangle(t, a, b2, c)) continue;
    // Where grounds overlap, the highest one is the cell's only floor.
    Rasterize(m, a, b2, c, [&](int i, float y) { m.floor[static_cast<size_t>(i)] = std::max(m.floor[static_cast<size_t>(i)], y); });
  }
  // Solids over a floor: obstacles, and ground too steep or facing down, rising more
  // than a step above it and reaching lower than an agent's height (a solid that also
  // reaches below the floor stands on it).
  std::vector<float> low(cells, std::numeric_limits<float>::infinity()), high(cells, kNoFloor);
  for (int t = 0; t < src.TriangleCount(); ++t) {
    Vector3 a, b2, c;
    // triangle() has to come first. With the operands swapped, an obstacle would skip the call,
    // keep its corners at zero and be dropped by Rasterize as having no area.
    const bool walkableGround = triangle(t, a, b2, c) && src.walkable[static_cast<size_t>(t)];
    if (walkableGround) continue;
    const bool obstacle = !src.walkable[static_cast<size_t>(t)];
    // Upright faces cover no centres, so a box leaves its mark through its top and bottom faces.
    Rasterize(m, a, b2, c, [&](int i, float y) {
      const float f = m.floor[static_cast<size_t>(i)];
      if (f == kNoFloor) return;
      if (y < f - 1e-3f && !obstacle) return;  // the underside of the ground itself
      low[static_cast<size_t>(i)] = std::min(low[static_cast<size_t>(i)], y);
      high[static_cast<size_t>(i)] = std::max(high[static_cast<size_t>(i)], y);
    });
  }
  std::vector<uint8_t> open(cells, 0);
  for (size_t i = 0; i < cells; ++i) {
    const float f = m.floor[i];
    if (f == kNoFloor) continue;
    // With a floor at 0, a climb of 0.4 and a height of 2, a box from 0 to 1 blocks the cell. A
    // kerb up to 0.3 can be stepped on, and a beam from 2.5 to 3 can be walked under.
    const bool blocked = high[i] > f + s.agentMaxClimb && low[i] < f + s.agentHeight;
    open[i] = blocked ? 0 : 1;
  }
  // Kept an agent's radius from anything not open, off the grid, or a ledge.
  const int r = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  std::vector<std::pair<int, int>> disc;
  for (int dz = -r; dz <= r; ++dz)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dz * dz <= r * r) disc.push_back({dx, dz});
  // While building, -1 is not walkable, 0 is walkable but not yet numbered, and pieces count from
  // 1.
  m.region.assign(cells, -1);
  for (int z = 0; z < m.depth; ++z)
    for (int x = 0; x < m.width; ++x) {
      const size_t i = static_cast<size_t>(m.Index(x, z));
      if (!open[i]) continue;
      bool clear = true;
      for (auto [dx, dz] : disc) {
        const int nx = x + dx, nz = z + dz;
        if (nx < 0 || nz < 0 || nx >= m.width || nz >= m.depth) {
          clear = false;
          break;
        }
        const size_t n = static_cast<size_t>(m.Index(nx, nz));
        // The height allowed grows with distance so that a slope is not taken for a ledge: with a
        // climb of 0.4, a cell one away may differ by 0.8 and one two away by 1.2. Testing `open`
        // first keeps cells without a floor out of the subtraction.
        if (!open[n] || std::fabs(m.floor[n] - m.floor[i]) > s.agentMaxClimb * (1 + std::max(std::abs(dx), std::abs(dz)))) {
          clear = false;
          break;
        }
      }
      if (clear) m.region[i] = 0;
    }
  // Connected pieces; those smaller than the minimum region are dropped.
  int pieces = 0;
  // An explicit stack, since recursing once per cell could exhaust the call stack on a large
  // level.
  std::vector<int> stack, members;
  for (size_t start = 0; start < cells; ++start) {
    if (m.region[start] != 0) continue;
    const int id = ++pieces;
    members.clear();
    stack.assign(1, static_cast<int>(start));
    m.region[start] = id;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      members.push_back(i);
      const int x = i % m.width, z = i / m.width;
      // Four directions are enough, because SearchCells moves diagonally only where both side
      // cells are walkable.
      const int next[4][2] = {{x + 1, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}};
      for (auto& n : next) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= m.width || n[1] >= m.depth) continue;
        const size_t j = static_cast<size_t>(m.Index(n[0], n[1]));
        if (m.region[j] != 0 || std::fabs(m.floor[j] - m.floor[static_cast<size_t>(i)]) > s.agentMaxClimb) continue;
        // Marked when pushed and not when popped, so no cell enters the stack twice.
        m.region[j] = id;
        stack.push_back(static_cast<int>(j));
      }
    }
    // The minimum is compared with a count of cells, so its effect on the ground changes with the
    // cell size.
    if (static_cast<int>(members.size()) < s.regionMinSize)
      for (int i : members) m.region[static_cast<size_t>(i)] = -2;
  }
  for (int& id : m.region)
    if (id < 0) id = -1;

  // Starts inside out, so the first walkable cell sets every side. The half cells added below
  // reach from centres to the cells' outer edges.
  Aabb bounds{{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}};
  for (size_t i = 0; i < cells; ++i) {
    if (m.region[i] < 0) continue;
    ++m.polygons;
    const Vector3 c = m.Center(static_cast<int>(i));
    bounds.min = {std::min(bounds.min.x, c.x - m.cell / 2), std::min(bounds.min.y, c.y), std::min(bounds.min.z, c.z - m.cell / 2)};
    bounds.max = {std::max(bounds.max.x, c.x + m.cell / 2), std::max(bounds.max.y, c.y), std::max(bounds.max.z, c.z + m.cell / 2)};
  }
  if (m.polygons == 0) return Fail("nothing in the sources is walkable");
  m.bounds = bounds;
  // The crowd keeps a reference to `m`, which `out` owns, so it must not outlive the mesh. There
  // is room for at least one agent even if the setting is zero or negative.
  m.crowd = std::make_unique<GridCrowd>(m, std::max(1, s.maxAgents));
  return out;
}

const NavMeshSettings& NavMesh::Settings() const { return impl_->settings; }
int NavMesh::PolygonCount() const { return impl_->polygons; }
Aabb NavMesh::Bounds() const { return impl_->bounds; }

// Defined here because make_unique needs Impl to be a complete type.
NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

// A negative maxDistance means no limit, and `nearest` is written only on success.
bool NavMesh::SamplePosition(Vector3 p, Vector3& nearest, float maxDistance) const {
  return impl_->Nearest(p, nearest, maxDistance) != 0;
}

// Returns -1 when there is no path, which differs from the 0 for two equal points. Lengths include
// the height change between corners.
float NavMesh::PathLength(Vector3 from, Vector3 to) const {
  std::vector<Vector3> corners = FindPath(from, to);
  if (corners.empty()) return -1;
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += (corners[i] - corners[i - 1]).magnitude();
  return length;
}

std::vector<Vector3> NavMesh::FindPath(Vector3 from, Vector3 to) const {
  Vector3 a, b;
  // Both ends snap to the mesh with no distance limit, so a point far off the ground still gets a
  // path from its nearest cell.
  const uint64_t ra = impl_->Nearest(from, a), rb = impl_->Nearest(to, b);
  if (!ra || !rb) return {};
  std::vector<int> cells;
  bool reached = false;
  // SearchCells also succeeds with a path to the nearest reachable cell; testing `reached` turns
  // such partial paths away.
  if (!impl_->SearchCells(static_cast<int>(ra - 1), static_cast<int>(rb - 1), cells, reached) || !reached) return {};
  // Corners leaves out the start, so it is put in front here.
  std::vector<Vector3> corners{a};
  for (Vector3 c : impl_->Corners(a, b, cells)) corners.push_back(c);
  return corners;
}

}  // namespace engine
