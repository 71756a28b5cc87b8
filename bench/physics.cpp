// Trigger overlaps and territory sweeps on a crowded level: our physics against
// Bullet's collision world doing the same work. Before timing, both are run side by
// side and must find the same overlaps and the same sweep hits (only grazes within
// 1e-3 of touching may differ); the program fails otherwise. At the end it prints
// the ratio of each pair of timings, from the median of all repetitions
// (--benchmark_repetitions) of each.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/internal/physics_proxies.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

namespace {

using engine::Collider;
using engine::Quaternion;
using engine::Vector3;

// Each world numbers its objects in this order, so items are 0 to 19999, buildings 20000 to 20199
// and characters 20200 to 20207. The agreement check compares results by these numbers.
constexpr int kItems = 20000, kBuildings = 200, kCharacters = 8;
constexpr float kHalfSide = 30;                   // a 60 x 60 island
// Both sizes are half extents. Bullet's btBoxShape takes them as they are, while our BoxCollider
// gets them doubled.
const Vector3 kItemHalf{0.2f, 0.1f, 0.2f};        // a resource item
const Vector3 kBuildingHalf{1.5f, 1.5f, 1.5f};    // a building's trigger
constexpr float kCharacterRadius = 0.6f;          // a character's pick-up trigger
constexpr float kSweepRadius = 10;
// One step moves a character 3.5 * 0.02 = 0.07 units.
constexpr float kStep = 0.02f, kRunSpeed = 3.5f;

// yaw is in degrees about the vertical axis; the Bullet side converts it to radians.
struct Placed {
  Vector3 at;
  float yaw;
};

// start and heading run in parallel, one entry per character. The sweep points lie at height 0,
// which lets one side add 32 to them and the other use 32 outright.
struct Layout {
  std::vector<Placed> items, buildings;
  std::vector<Vector3> start, heading;
  std::vector<Vector3> sweeps;
};

// The fixed seed gives the same level on every run. The result hangs on the order of the draws:
// braces evaluate left to right, so x, z and yaw come in a set order, and changing a count shifts
// everything drawn after it.
Layout MakeLayout() {
  std::mt19937 rng(2024);
  auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  Layout l;
  for (int i = 0; i < kItems; ++i) l.items.push_back({{real(-kHalfSide, kHalfSide), kItemHalf.y, real(-kHalfSide, kHalfSide)}, real(0, 360)});
  for (int i = 0; i < kBuildings; ++i)
    l.buildings.push_back({{real(-kHalfSide, kHalfSide), kBuildingHalf.y, real(-kHalfSide, kHalfSide)}, real(0, 360)});
  for (int i = 0; i < kCharacters; ++i) {
    l.start.push_back({real(-25, 25), kCharacterRadius, real(-25, 25)});
    // A cosine and sine pair has length one, so every character walks at the same speed whatever
    // its direction.
    float a = real(0, 6.2831853f);
    l.heading.push_back({std::cos(a), 0, std::sin(a)});
  }
  for (int i = 0; i < 64; ++i) l.sweeps.push_back({real(-25, 25), 0, real(-25, 25)});
  return l;
}

// The characters' walk, the same for both worlds: straight lines bouncing off the
// island's edges.
struct Walk {
  std::vector<Vector3> at, heading;
  explicit Walk(const Layout& l) : at(l.start), heading(l.heading) {}
  // The turn comes after the move, so a character may overshoot the limit of 29 by up to one step:
  // from 28.98 heading straight along x it reaches 29.05, flips, and is back at 28.98 on the next
  // step. Even then its radius of 0.6 stays within the island's 30.
  void Advance() {
    for (size_t i = 0; i < at.size(); ++i) {
      at[i] += heading[i] * (kRunSpeed * kStep);
      if (std::fabs(at[i].x) > kHalfSide - 1) heading[i].x = -heading[i].x;
      if (std::fabs(at[i].z) > kHalfSide - 1) heading[i].z = -heading[i].z;
    }
  }
};

// ---------------------------------------------------------------- ours

// What a character's trigger holds, kept from its enter and exit callbacks.
struct Inside : engine::Component {
  // Correct only while each enter is matched by an exit, since nothing else fills or empties it;
  // Overlaps reads it as it stands.
  std::set<const Collider*> now;
  void OnTriggerEnter(Collider& o) override { now.insert(&o); }
  void OnTriggerExit(Collider& o) override { now.erase(&o); }
};

// scene must stay declared ahead of world: members initialise in declaration order, and world is a
// reference obtained from the scene.
struct Ours {
  engine::Scene scene;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(scene);
  std::vector<engine::GameObject*> characters;
  std::vector<Inside*> inside;
  std::unordered_map<const Collider*, int> index;  // items, then buildings, then characters
  Walk walk;

  explicit Ours(const Layout& l) : walk(l) {
    int n = 0;
    auto box = [&](const Placed& p, Vector3 half) {
      engine::GameObject& o = scene.CreateObject("box");
      o.transform().SetPositionAndRotation(p.at, Quaternion::Euler(0, p.yaw, 0));
      auto& c = o.AddComponent<engine::BoxCollider>(half * 2);
      c.SetIsTrigger(true);
      index[&c] = n++;
    };
    for (const Placed& p : l.items) box(p, kItemHalf);
    for (const Placed& p : l.buildings) box(p, kBuildingHalf);
    for (Vector3 at : l.start) {
      engine::GameObject& o = scene.CreateObject("character");
      o.transform().SetPosition(at);
      auto& c = o.AddComponent<engine::SphereCollider>(kCharacterRadius);
      c.SetIsTrigger(true);
      o.AddComponent<engine::KinematicBody>();
      // Only characters record what they touch. When two characters overlap, each of them holds
      // the other, as each Bullet ghost does too.
      inside.push_back(&o.AddComponent<Inside>());
      characters.push_back(&o);
      index[&c] = n++;
    }
    // The first step runs before the walk moves anything, so the work of taking in the whole level
    // falls in the constructor and outside the timed loops.
    scene.Start();
    world.Step();
  }
  void Step() {
    walk.Advance();
    // All characters are placed before the world steps once, so overlaps between two characters
    // are judged from positions of the same moment.
    for (size_t i = 0; i < characters.size(); ++i) characters[i]->transform().SetPosition(walk.at[i]);
    world.Step();
  }
  std::set<int> Overlaps(int c) const {
    std::set<int> out;
    for (const Collider* o : inside[c]->now) out.insert(index.at(o));
    return out;
  }
  // The ball starts with its lowest point at 32 - 10 = 22, well above the buildings' tops at 3,
  // and ends as far below the ground. It therefore starts clear of everything and passes wholly
  // through the level.
  std::vector<engine::RaycastHit> Sweep(Vector3 at) {
    return world.SphereCastAll(at + Vector3{0, 32, 0}, kSweepRadius, Vector3::down(), 64);
  }
  std::set<int> SweepSet(Vector3 at) {
    std::set<int> out;
    for (const auto& h : Sweep(at)) out.insert(index.at(h.collider));
    return out;
  }
};

// ---------------------------------------------------------------- Bullet

struct AllHits : btCollisionWorld::ConvexResultCallback {
  std::vector<const btCollisionObject*> hits;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    hits.push_back(r.m_hitCollisionObject);
    return m_closestHitFraction;  // keep 1: every hit, not the nearest
  }
};

struct Bullet {
  // Resting objects ask only for the character group, so the 20,200 of them form no pairs with one
  // another. The character group's value of 1 is also Bullet's default filter group, which the
  // sweep callback keeps; with another value the sweeps would miss the resting objects.
  enum : int { kCharacterGroup = 1, kRestingGroup = 2 };
  // Declared so that the world goes first: it still reaches its objects, shapes and
  // the ghost callback while it shuts down.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghostPairs;
  btBoxShape itemShape{btVector3(kItemHalf.x, kItemHalf.y, kItemHalf.z)};
  btBoxShape buildingShape{btVector3(kBuildingHalf.x, kBuildingHalf.y, kBuildingHalf.z)};
  btSphereShape characterShape{kCharacterRadius};
  btSphereShape sweepShape{kSweepRadius};
  std::vector<std::unique_ptr<btCollisionObject>> resting;
  std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::unordered_map<const btCollisionObject*, int> index;
  btManifoldArray manifolds;
  Walk walk;

  explicit Bullet(const Layout& l) : walk(l) {
    // Exact boxes, like ours (Bullet rounds their corners by the margin otherwise).
    itemShape.setMargin(0);
    buildingShape.setMargin(0);
    // With this off, the world's own step refreshes bounds for active objects only and so passes
    // over the sleeping boxes.
    world.setForceUpdateAllAabbs(false);
    // This callback is what fills each ghost's own pair cache. It has to be set before the objects
    // are added, because adding one can already create pairs; without it Overlaps would find
    // nothing.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    int n = 0;
    auto add = [&](const Placed& p, btCollisionShape* shape) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape);
      o->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), p.yaw * 0.017453293f), btVector3(p.at.x, p.at.y, p.at.z)));
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                           btCollisionObject::CF_STATIC_OBJECT);
      // A sleeping object counts as inactive. Its pairs are still processed as long as the other
      // side is active, which the ghosts ensure by never deactivating.
      o->setActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(o.get(), kRestingGroup, kCharacterGroup);
      // The index is keyed by the object's heap address, which stays the same when the owning
      // pointer moves into the vector and when that vector grows.
      index[o.get()] = n++;
      resting.push_back(std::move(o));
    };
    for (const Placed& p : l.items) add(p, &itemShape);
    for (const Placed& p : l.buildings) add(p, &buildingShape);
    for (Vector3 at : l.start) {
      auto g = std::make_unique<btPairCachingGhostObject>();
      g->setCollisionShape(&characterShape);
      g->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
      g->setCollisionFlags(g->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      g->setActivationState(DISABLE_DEACTIVATION);
      world.addCollisionObject(g.get(), kCharacterGroup, kCharacterGroup | kRestingGroup);
      index[g.get()] = n++;
      ghosts.push_back(std::move(g));
    }
    // Let the resting proxies settle into the broad phase's fixed tree.
    for (int i = 0; i < 4; ++i) world.performDiscreteCollisionDetection();
  }
  // The bounds are refreshed here, one ghost at a time, because the lean step never runs the
  // world's own pass over them.
  void Move() {
    walk.Advance();
    for (size_t i = 0; i < ghosts.size(); ++i) {
      ghosts[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(walk.at[i].x, walk.at[i].y, walk.at[i].z)));
      world.updateSingleAabb(ghosts[i].get());
    }
  }
  // Only the moved proxies' broad phase and the ghosts' own narrow phase: the least
  // work Bullet can do for triggers.
  void StepLean() {
    Move();
    // Pairs have to be brought up to date before the dispatch below, which runs the narrow phase
    // on whatever the ghosts' caches hold at that point.
    broadphase.calculateOverlappingPairs(&dispatcher);
    for (auto& g : ghosts)
      dispatcher.dispatchAllCollisionPairs(g->getOverlappingPairCache(), world.getDispatchInfo(), &dispatcher);
  }
  // The collision world's own step (every object's activity checked, every pair's
  // narrow phase), then the ghosts' narrow phase.
  void StepWorld() {
    Move();
    // This leaves its contacts in the world's pair cache, whereas Overlaps reads the ghosts'
    // caches, hence the second dispatch after it.
    world.performDiscreteCollisionDetection();
    for (auto& g : ghosts)
      dispatcher.dispatchAllCollisionPairs(g->getOverlappingPairCache(), world.getDispatchInfo(), &dispatcher);
  }
  // A cached pair only says that two bounding boxes overlap, so a touch needs a contact point at
  // distance zero or less; manifolds can also keep points that are slightly apart. A pair with no
  // algorithm has not been through the narrow phase and counts as no overlap. The set folds
  // several contacts with one object into one entry.
  std::set<int> Overlaps(int c) {
    std::set<int> out;
    btPairCachingGhostObject& g = *ghosts[c];
    btBroadphasePairArray& pairs = g.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      manifolds.clear();
      if (pairs[i].m_algorithm) pairs[i].m_algorithm->getAllContactManifolds(manifolds);
      for (int m = 0; m < manifolds.size(); ++m)
        for (int p = 0; p < manifolds[m]->getNumContacts(); ++p)
          if (manifolds[m]->getContactPoint(p).getDistance() <= 0) {
            // The ghost can be either body of a manifold, so the other one is picked by
            // comparison.
            const btCollisionObject* other = manifolds[m]->getBody0() == &g ? manifolds[m]->getBody1() : manifolds[m]->getBody0();
            out.insert(index.at(other));
          }
    }
    return out;
  }
  // The hits are moved out explicitly, since returning a member of a local object would otherwise
  // copy the vector.
  std::vector<const btCollisionObject*> Sweep(Vector3 at) {
    AllHits cb;
    btTransform from(btQuaternion::getIdentity(), btVector3(at.x, 32, at.z));
    btTransform to(btQuaternion::getIdentity(), btVector3(at.x, -32, at.z));
    world.convexSweepTest(&sweepShape, from, to, cb);
    return std::move(cb.hits);
  }
  std::set<int> SweepSet(Vector3 at) {
    std::set<int> out;
    for (const btCollisionObject* o : Sweep(at)) out.insert(index.at(o));
    return out;
  }
};

// ---------------------------------------------------------------- agreement

const Layout& TheLayout() {
  // Built on the first call and shared from then on, so the check and every timing work on the
  // same level.
  static const Layout layout = MakeLayout();
  return layout;
}

// How far two shapes are from touching (negative: overlapping), by our geometry.
float Gap(const engine::WorldShape& a, const engine::WorldShape& b) {
  using K = engine::WorldShape::Kind;
  // The geometry calls give squared distances, hence the roots. Two characters with centres 1.3
  // apart have a gap of 1.3 - 0.6 - 0.6 = 0.1. At least one shape must be a capsule, as there is
  // no case for two boxes.
  if (a.kind == K::Capsule && b.kind == K::Capsule) {
    Vector3 c1, c2;
    return std::sqrt(engine::geometry::SegmentSegment(a.a, a.b, b.a, b.b, c1, c2)) - a.radius - b.radius;
  }
  const auto& cap = a.kind == K::Capsule ? a : b;
  const auto& box = a.kind == K::Capsule ? b : a;
  return std::sqrt(engine::geometry::SegmentBox(cap.a, cap.b, box)) - cap.radius;
}

const engine::WorldShape& ShapeByIndex(Ours& ours, int i) {
  // The reverse table is static and filled on the first call, so it belongs to the first world
  // passed in. Callers must keep to that one world, as the single agreement check does.
  static std::vector<const Collider*> byIndex;
  if (byIndex.empty()) {
    byIndex.resize(ours.index.size());
    for (auto [c, n] : ours.index) byIndex[n] = c;
  }
  return engine::PhysicsProxies::ShapeOf(ours.world, *byIndex[i]);
}

// Trigger grazes are counted at every step, so one that lasts several steps adds to the total each
// time.
int triggerGrazes = 0, sweepGrazes = 0, oursOnly = 0, bulletOnly = 0;
float maxGraze = 0;

// Every difference must be a graze; returns false otherwise.
bool Agree(Ours& ours, const std::set<int>& a, const std::set<int>& b, const engine::WorldShape& probe, const char* what,
           int& grazes) {
  // The algorithm needs sorted ranges, which std::set provides. With ours {1, 4, 7} and Bullet {1,
  // 7, 9} it yields {4, 9}: 4 is ours only, 9 Bullet only.
  std::vector<int> diff;
  std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(diff));
  for (int i : diff) {
    float gap = Gap(probe, ShapeByIndex(ours, i));
    if (std::fabs(gap) > 1e-3f) {
      std::fprintf(stderr, "bench_physics: %s disagree on collider %d (%s only, %.5f from touching)\n", what, i,
                   a.count(i) ? "ours" : "Bullet", gap);
      return false;
    }
    ++grazes;
    maxGraze = std::max(maxGraze, std::fabs(gap));
    (a.count(i) ? oursOnly : bulletOnly)++;
  }
  return true;
}

bool CheckAgreement() {
  const Layout& l = TheLayout();
  // Both worlds take the same layout and run the same walk arithmetic, so their characters stay at
  // identical positions step after step.
  Ours ours(l);
  Bullet bullet(l);
  size_t pairs = 0, hits = 0;
  for (int step = 0; step < 300; ++step) {
    ours.Step();
    bullet.StepLean();
    for (int c = 0; c < kCharacters; ++c) {
      std::set<int> a = ours.Overlaps(c), b = bullet.Overlaps(c);
      pairs += a.size();
      // Taken again after each step, because the character has moved since the last one.
      engine::WorldShape probe =
          engine::PhysicsProxies::ShapeOf(ours.world, *ours.characters[c]->GetComponent<Collider>());
      if (!Agree(ours, a, b, probe, "trigger overlaps", triggerGrazes)) return false;
    }
  }
  for (Vector3 at : l.sweeps) {
    std::set<int> a = ours.SweepSet(at), b = bullet.SweepSet(at);
    hits += a.size();
    // A ball swept along a straight line covers a capsule, so the gap to a sweep can be measured
    // like the gap to a character.
    engine::WorldShape column;
    column.a = at + Vector3{0, 32, 0};
    column.b = at + Vector3{0, -32, 0};
    column.radius = kSweepRadius;
    if (!Agree(ours, a, b, column, "sweeps", sweepGrazes)) return false;
  }
  std::printf("agreement: %zu character overlaps over 300 steps (%d grazes differ), %zu sweep hits over %zu sweeps (%d grazes differ)\n",
              pairs, triggerGrazes, hits, l.sweeps.size(), sweepGrazes);
  if (triggerGrazes + sweepGrazes > 0)
    std::printf("grazes: %d found by ours only, %d by Bullet only, all within %.1e of touching\n", oursOnly, bulletOnly,
                maxGraze);
  // Two worlds that found nothing would agree as well, so a check without any overlap or any hit
  // counts as failed.
  return pairs > 0 && hits > 0;
}

// ---------------------------------------------------------------- timings

void BM_TriggerStep_Ours(benchmark::State& state) {
  // The library may call the function several times while it settles the iteration count; each
  // call builds a fresh world, so every run begins from the same positions.
  Ours ours(TheLayout());
  for (auto _ : state) ours.Step();
  state.counters["pairs"] = static_cast<double>(ours.world.PairCount());
}
BENCHMARK(BM_TriggerStep_Ours)->Unit(benchmark::kMicrosecond);

void BM_TriggerStep_BulletLean(benchmark::State& state) {
  Bullet bullet(TheLayout());
  for (auto _ : state) bullet.StepLean();
}
BENCHMARK(BM_TriggerStep_BulletLean)->Unit(benchmark::kMicrosecond);

void BM_TriggerStep_BulletWorld(benchmark::State& state) {
  Bullet bullet(TheLayout());
  for (auto _ : state) bullet.StepWorld();
}
BENCHMARK(BM_TriggerStep_BulletWorld)->Unit(benchmark::kMicrosecond);

void BM_SphereCastAll_Ours(benchmark::State& state) {
  Ours ours(TheLayout());
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    // The sweeps are taken in turn and start over after 64, so the 65th iteration repeats the
    // first. The hits counter is the average per iteration.
    auto h = ours.Sweep(TheLayout().sweeps[i++ % TheLayout().sweeps.size()]);
    hits += h.size();
    benchmark::DoNotOptimize(h.data());
  }
  state.counters["hits"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SphereCastAll_Ours)->Unit(benchmark::kMicrosecond);

void BM_SphereCastAll_Bullet(benchmark::State& state) {
  Bullet bullet(TheLayout());
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    // Goes through the sweep points in the same order as our benchmark, so the two timings cover
    // the same mix of places.
    auto h = bullet.Sweep(TheLayout().sweeps[i++ % TheLayout().sweeps.size()]);
    hits += h.size();
    benchmark::DoNotOptimize(h.data());
  }
  state.counters["hits"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SphereCastAll_Bullet)->Unit(benchmark::kMicrosecond);

// Keeps every repetition's time per iteration of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    // Only measured runs are kept; the mean, median and deviation rows that repetitions add would
    // otherwise be mixed in as if they were timings.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()].push_back(r.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }
  // The median of the repetitions (the mean of the middle two for an even count); 0 if none ran.
  double Median(const std::string& name) const {
    auto it = times.find(name);
    if (it == times.end() || it->second.empty()) return 0;
    // Sorts a copy, leaving the stored order alone. Times of 5, 3, 4 and 10 sort to 3, 4, 5, 10
    // and give (4 + 5) / 2 = 4.5.
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Runs ahead of every timing and ends the program with status 1 on a mismatch, so no ratio is
  // printed for worlds that do different work.
  if (!CheckAgreement()) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* bullet, const char* ours) {
    // A benchmark left out by a filter has a median of 0, and its ratio is skipped rather than
    // divided by zero. Above 1 means Bullet takes longer: 30 us against 12 us prints 2.5x.
    double b = reporter.Median(bullet), o = reporter.Median(ours);
    if (b > 0 && o > 0) std::printf("%s / %s = %.1fx (medians of %zu and %zu runs)\n", bullet, ours, b / o,
                                    reporter.times[bullet].size(), reporter.times[ours].size());
  };
  ratio("BM_TriggerStep_BulletLean", "BM_TriggerStep_Ours");
  ratio("BM_TriggerStep_BulletWorld", "BM_TriggerStep_Ours");
  ratio("BM_SphereCastAll_Bullet", "BM_SphereCastAll_Ours");
  benchmark::Shutdown();
  return 0;
}
