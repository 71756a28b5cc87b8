/*
 * Builds a navigation mesh with Recast and answers nearest-point and path queries on it through
 * Detour. Build turns the source triangles into a height field, then regions, contours and
 * polygons, and loads these into the mesh, query and crowd that Impl owns. Each stage needs the
 * one before it, and a failure at any of them logs its reason and yields null. Queries go through
 * Nearest first, because Detour works from polygon references rather than free points.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/internal/nav_mesh_impl.h"
#include "engine/nav/internal/nav_mesh_sources.h"

namespace engine {

namespace {

// Build sets this flag on walkable polygons, and the filters of both the query and the crowd ask
// for it. A polygon without it is invisible to both.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPath = 256;  // the crowd's corridors hold this many polygons

// Frees Recast's build stages whatever way the build ends.
struct Stages {
  // All start null, and Recast's free functions accept null, so a build that stops early frees
  // just the stages it reached.
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* poly = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~Stages() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(poly);
    rcFreePolyMeshDetail(detail);
  }
};

// Returns the null mesh itself, so that a check in Build can log and leave in one statement.
std::shared_ptr<NavMesh> Fail(const char* stage) {
  Log::Error(Format("Navigation mesh not built: {0}.", stage));
  return nullptr;
}

}  // namespace

// The crowd and the query keep pointers to the mesh, so the mesh goes last.
NavMesh::Impl::~Impl() {
  dtFreeCrowd(crowd);
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

// Returns 0 and leaves `out` untouched when nothing is found within the limit.
dtPolyRef NavMesh::Impl::Nearest(Vector3 p, Vector3& out, float maxDistance) const {
  // Detour looks at the polygons whose bounds meet a box around p, so a point found
  // outside the box may not be the nearest: search again with the box grown to it.
  auto search = [&](Vector3 half, Vector3& found) {
    float e[3] = {half.x, half.y, half.z}, n[3];
    dtPolyRef ref = 0;
    query->findNearestPoly(&p.x, e, &filter, &ref, n);
    if (ref) found = {n[0], n[1], n[2]};
    return ref;
  };
  // These are half sizes. With radius 0.5 and height 2 the box reaches 1, 2 and 1 along its axes,
  // so a hit within 1 of p cannot be beaten from outside. A hit at 1.5 can, and leads to the
  // second search.
  Vector3 near{settings.agentRadius * 2, settings.agentHeight, settings.agentRadius * 2};
  Vector3 found;
  dtPolyRef ref = search(near, found);
  float d = ref ? (found - p).magnitude() : INFINITY;
  if (!ref || d > std::min(near.x, near.y)) {
    // The whole mesh seen from p, or as far as the caller allows.
    Vector3 reach{std::max(std::fabs(p.x - bounds.min.x), std::fabs(p.x - bounds.max.x)),
                  std::max(std::fabs(p.y - bounds.min.y), std::fabs(p.y - bounds.max.y)),
                  std::max(std::fabs(p.z - bounds.min.z), std::fabs(p.z - bounds.max.z))};
    // A first hit at distance d caps the box, as nothing farther can be better. Without one, d is
    // infinite and the reach to the farthest side of the bounds decides.
    float r = std::min(d, std::max({reach.x, reach.y, reach.z}));
    if (maxDistance >= 0) r = std::min(r, maxDistance);
    Vector3 again;
    // The extra 0.01 keeps a polygon lying exactly at distance r from being lost to rounding. If
    // this search finds nothing, the first hit stands.
    if (dtPolyRef better = search({r + 0.01f, r + 0.01f, r + 0.01f}, again)) {
      ref = better;
      found = again;
    }
  }
  if (!ref) return 0;
  // The box reaches farther at its corners than along its axes: with a limit of 2, a corner is
  // about 3.5 away. So the true distance is checked as well.
  if (maxDistance >= 0 && (found - p).magnitude() > maxDistance) return 0;
  out = found;
  return ref;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

const NavMeshSettings& NavMesh::Settings() const { return impl_->settings; }
int NavMesh::PolygonCount() const { return impl_->polygons; }
Aabb NavMesh::Bounds() const { return impl_->bounds; }

bool NavMesh::SamplePosition(Vector3 p, Vector3& nearest, float maxDistance) const {
  return impl_->Nearest(p, nearest, maxDistance) != 0;
}

// Gives -1 when there is no path, which keeps that case apart from a length of 0.
float NavMesh::PathLength(Vector3 from, Vector3 to) const {
  std::vector<Vector3> corners = FindPath(from, to);
  if (corners.empty()) return -1;
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += (corners[i] - corners[i - 1]).magnitude();
  return length;
}

// Both ends are first moved to their nearest points on the mesh, however far away, so the corners
// start and end there rather than at the given points. An empty result means no complete path.
std::vector<Vector3> NavMesh::FindPath(Vector3 from, Vector3 to) const {
  Vector3 a, b;
  dtPolyRef ra = impl_->Nearest(from, a), rb = impl_->Nearest(to, b);
  if (!ra || !rb) return {};
  dtPolyRef path[kMaxPath];
  int n = 0;
  if (dtStatusFailed(impl_->query->findPath(ra, rb, &a.x, &b.x, &impl_->filter, path, &n, kMaxPath)) || n == 0)
    return {};
  // When the goal cannot be reached, Detour still succeeds with a path to the closest polygon it
  // found. Such a partial path is refused here.
  if (path[n - 1] != rb) return {};
  float pts[kMaxPath * 3];
  int count = 0;
  // Pulls the polygon corridor tight into corner points, written to pts as x, y, z triples. The
  // corner flags and polygon references are not needed, hence the nulls.
  impl_->query->findStraightPath(&a.x, &b.x, path, n, pts, nullptr, nullptr, &count, kMaxPath);
  std::vector<Vector3> corners;
  corners.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) corners.push_back({pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]});
  return corners;
}

std::shared_ptr<NavMesh> NavMesh::Build(const NavMeshSources& src, const NavMeshSettings& s) {
  if (src.Empty()) return Fail("no walkable ground or obstacles were given");
  // Must come before the settings are used as divisors below.
  if (s.cellSize <= 0 || s.cellHeight <= 0 || s.agentHeight <= 0 || s.agentRadius < 0)
    return Fail("cell sizes and the agent's height must be positive");

  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so rounding never lets an agent through
  // where it would not fit. With cells 0.2 wide and 0.3 high, a height of 2 becomes 7 cells, a
  // climb of 0.4 becomes 1, and a radius of 0.5 becomes 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  cfg.minRegionArea = s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Both detail values are in world units, unlike the cell counts above: a height sample every six
  // cells, and at most one cell height of error.
  cfg.detailSampleDist = s.cellSize * 6;
  cfg.detailSampleMaxError = s.cellHeight;

  Aabb b = src.Bounds();
  // Room for the agent's height above the highest floor.
  b.max.y += s.agentHeight;
  rcVcopy(cfg.bmin, &b.min.x);
  rcVcopy(cfg.bmax, &b.max.x);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) return Fail("the sources have no extent");
  // Multiplied as double because the product could overflow an int. A grid of 4000 by 4000 cells
  // is exactly 16 million and still passes.
  if (static_cast<double>(cfg.width) * cfg.height > 16e6) return Fail("the level is too large for its cell size");

  Stages st;
  st.solid = rcAllocHeightfield();
  if (!st.solid || !rcCreateHeightfield(&ctx, *st.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Fail("out of memory for the height field");

  const int nv = static_cast<int>(src.vertices.size());
  const int nt = src.TriangleCount();
  // Starts every triangle as not walkable; only ground triangles are given another value below, so
  // obstacles keep this one.
  std::vector<unsigned char> areas(nt, RC_NULL_AREA);
  const float* verts = &src.vertices[0].x;
  // Ground triangles are walkable where they are flat enough; obstacles never.
  std::vector<int> groundIndex;
  for (int t = 0; t < nt; ++t)
    if (src.walkable[t]) groundIndex.push_back(t);
  {
    std::vector<int> tris;
    tris.reserve(groundIndex.size() * 3);
    // The slope test sees a packed list of ground triangles only, and groundIndex leads its
    // results back. For walkable values 1, 0, 1 the index is {0, 2}, so groundAreas[1] lands in
    // areas[2].
    for (int t : groundIndex) tris.insert(tris.end(), src.triangles.begin() + 3 * t, src.triangles.begin() + 3 * t + 3);
    std::vector<unsigned char> groundAreas(groundIndex.size(), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), static_cast<int>(groundIndex.size()),
                            groundAreas.data());
    for (size_t i = 0; i < groundIndex.size(); ++i) areas[groundIndex[i]] = groundAreas[i];
  }
  // Obstacles are rasterised along with the ground, so that they take up space in the height
  // field.
  if (!rcRasterizeTriangles(&ctx, verts, nv, src.triangles.data(), areas.data(), nt, *st.solid, cfg.walkableClimb))
    return Fail("rasterising the sources failed");

  // The order matters. This filter can make a span walkable when it is a low step above walkable
  // ground, while the next two only take walkability away, at ledges and under low ceilings, and
  // so must have the last word.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *st.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *st.solid);

  st.chf = rcAllocCompactHeightfield();
  if (!st.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.solid, *st.chf))
    return Fail("building the compact height field failed");
  // No longer needed once the compact field exists, and potentially large. The pointer is cleared
  // so that Stages does not free it again.
  rcFreeHeightField(st.solid);
  st.solid = nullptr;
  // Shrinks the walkable area by the agent's radius, so that a path for the agent's centre keeps
  // its body clear of walls. It has to precede the distance field and regions, which are computed
  // from what remains.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *st.chf)) return Fail("eroding by the agent's radius failed");
  if (!rcBuildDistanceField(&ctx, *st.chf)) return Fail("the distance field failed");
  if (!rcBuildRegions(&ctx, *st.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("the regions failed");

  st.contours = rcAllocContourSet();
  if (!st.contours || !rcBuildContours(&ctx, *st.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *st.contours))
    return Fail("the contours failed");
  st.poly = rcAllocPolyMesh();
  if (!st.poly || !rcBuildPolyMesh(&ctx, *st.contours, cfg.maxVertsPerPoly, *st.poly))
    return Fail("the polygon mesh failed");
  st.detail = rcAllocPolyMeshDetail();
  if (!st.detail ||
      !rcBuildPolyMeshDetail(&ctx, *st.poly, *st.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *st.detail))
    return Fail("the detail mesh failed");
  if (st.poly->npolys == 0) return Fail("nothing in the sources is walkable");

  for (int i = 0; i < st.poly->npolys; ++i)
    st.poly->flags[i] = st.poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  // These parameters only point into the Stages arrays. dtCreateNavMeshData copies what it needs
  // into one block, so the stages can be freed when Build returns.
  dtNavMeshCreateParams p{};
  p.verts = st.poly->verts;
  p.vertCount = st.poly->nverts;
  p.polys = st.poly->polys;
  p.polyAreas = st.poly->areas;
  p.polyFlags = st.poly->flags;
  p.polyCount = st.poly->npolys;
  p.nvp = st.poly->nvp;
  p.detailMeshes = st.detail->meshes;
  p.detailVerts = st.detail->verts;
  p.detailVertsCount = st.detail->nverts;
  p.detailTris = st.detail->tris;
  p.detailTriCount = st.detail->ntris;
  // Agent sizes are in world units here, not the cell counts given to Recast.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  rcVcopy(p.bmin, st.poly->bmin);
  rcVcopy(p.bmax, st.poly->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return Fail("Detour could not take the polygon mesh");

  std::shared_ptr<NavMesh> out(new NavMesh());
  Impl& m = *out->impl_;
  m.settings = s;
  m.mesh = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh takes over `data` once init succeeds and frees it with the
  // tile.
  if (!m.mesh || dtStatusFailed(m.mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return Fail("Detour could not load the mesh");
  }
  m.query = dtAllocNavMeshQuery();
  // 4096 is the number of search nodes, which bounds how much of the mesh one path search can
  // explore.
  if (!m.query || dtStatusFailed(m.query->init(m.mesh, 4096))) return Fail("the path query could not start");
  m.filter.setIncludeFlags(kWalkFlag);
  m.filter.setExcludeFlags(0);
  m.crowd = dtAllocCrowd();
  // The lower limits keep the crowd usable when the settings give no agents or a radius of 0,
  // which the check at the top allows.
  if (!m.crowd || !m.crowd->init(std::max(1, s.maxAgents), std::max(0.1f, s.agentRadius), m.mesh))
    return Fail("the crowd could not start");
  // The crowd has filters of its own, so setting the query's filter is not enough; agents use
  // filter 0 unless told otherwise.
  m.crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
  // Avoidance settings 0..3: low, medium, good, high (samples around the desired
  // velocity: divisions, rings, refinement depth).
  const unsigned char quality[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    // Starts from a copy of Detour's defaults, so the fields not set here keep their values.
    dtObstacleAvoidanceParams ap = *m.crowd->getObstacleAvoidanceParams(i);
    ap.velBias = 0.5f;
    ap.adaptiveDivs = quality[i][0];
    ap.adaptiveRings = quality[i][1];
    ap.adaptiveDepth = quality[i][2];
    m.crowd->setObstacleAvoidanceParams(i, &ap);
  }
  // Nearest uses these bounds to decide how far its wide search must reach.
  m.bounds = {{st.poly->bmin[0], st.poly->bmin[1], st.poly->bmin[2]}, {st.poly->bmax[0], st.poly->bmax[1], st.poly->bmax[2]}};
  m.polygons = st.poly->npolys;
  return out;
}

}  // namespace engine
