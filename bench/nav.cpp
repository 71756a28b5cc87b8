// Navigation on a game-sized level: building the mesh of a 60 x 60 island with 40
// obstacles, and one frame of a crowd of 64 agents walking about on it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kGround = 0, kObstacle = 1;
constexpr float kHalfSide = 30;

// The island: its floor, and 40 obstacles, boxes and round ones, of one to four
// units across.
GameObject& MakeLevel(engine::Scene& scene) {
  engine::Scene::BuildScope build(scene);
  GameObject& root = scene.CreateObject("level");
  auto& surface = root.AddComponent<engine::NavMeshSurface>();
  surface.walkableLayers = 1u << kGround;
  surface.obstacleLayers = 1u << kObstacle;
  GameObject& floor = scene.CreateObject("floor", &root.transform());
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider>(Vector3{2 * kHalfSide, 1, 2 * kHalfSide});
  std::mt19937 rng(5);
  auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (int i = 0; i < 40; ++i) {
    GameObject& o = scene.CreateObject("obstacle", &root.transform());
    o.SetLayer(kObstacle);
    o.transform().SetPosition({real(-26, 26), 1, real(-26, 26)});
    if (i % 2) {
      o.transform().SetRotation(engine::Quaternion::Euler(0, real(0, 360), 0));
      o.AddComponent<engine::BoxCollider>(Vector3{real(1, 4), 2, real(1, 4)});
    } else {
      o.AddComponent<engine::CapsuleCollider>(real(0.5f, 2), 2.0f);
    }
  }
  return root;
}

void BM_BuildNavMesh(benchmark::State& state) {
  engine::Scene scene;
  GameObject& level = MakeLevel(scene);
  scene.Start();
  auto* surface = level.GetComponent<engine::NavMeshSurface>();
  for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
  state.counters["polygons"] = surface->Mesh()->PolygonCount();
}
BENCHMARK(BM_BuildNavMesh)->Unit(benchmark::kMillisecond);

// 64 agents walking to random points, each sent on as it arrives; one frame of the
// crowd (paths found for the agents sent on included). The argument is the
// avoidance quality.
void BM_CrowdFrame(benchmark::State& state) {
  engine::Scene scene;
  MakeLevel(scene);
  scene.Start();
  std::mt19937 rng(9);
  auto point = [&] {
    std::uniform_real_distribution<float> d(-kHalfSide + 1, kHalfSide - 1);
    return Vector3{d(rng), 0, d(rng)};
  };
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 64; ++i) {
    GameObject& o = scene.CreateObject("bot");
    o.transform().SetPosition(point());
    auto& a = o.AddComponent<engine::NavMeshAgent>();
    a.SetAvoidance(static_cast<engine::ObstacleAvoidanceType>(state.range(0)));
    agents.push_back(&a);
  }
  auto sendOn = [&] {
    int sent = 0;
    for (auto* a : agents)
      if (!a->PathPending() && a->RemainingDistance() < 1) a->SetDestination(point()), ++sent;
    return sent;
  };
  engine::Navigation& nav = engine::Navigation::Of(scene);
  scene.time().deltaTime = 1.0 / 60;
  for (int i = 0; i < 120; ++i) {  // under way
    sendOn();
    nav.Step();
  }
  long sent = 0;
  for (auto _ : state) {
    sent += sendOn();
    nav.Step();
  }
  state.counters["sent_on_per_frame"] = benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CrowdFrame)
    ->ArgName("avoidance")
    ->DenseRange(static_cast<int>(engine::ObstacleAvoidanceType::None), static_cast<int>(engine::ObstacleAvoidanceType::High))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
