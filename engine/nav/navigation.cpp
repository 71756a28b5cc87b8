/*
 * Keeps a scene's meshes and agents and runs their shared step. Agents register themselves and ask
 * MeshAt for a mesh; Step then lets them prepare, updates the crowds and has them take over the
 * results.
 */
#include "engine/nav/navigation.h"

#include <algorithm>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/internal/nav_mesh_impl.h"

namespace engine {

Navigation::Navigation(Scene& scene) : SceneModule(scene) {
  scene.AddStep(Phase::Navigation, [this] { Step(); });
}

Navigation::~Navigation() {
  for (NavMeshAgent* a : agents_) a->Unbind();
}

void Navigation::AddMesh(std::shared_ptr<NavMesh> mesh, GameObject* owner) {
  if (!mesh) return;
  meshes_.push_back({std::move(mesh), Ref<GameObject>(owner), owner != nullptr});
}

void Navigation::RemoveMesh(const NavMesh& mesh) {
  // Agents share ownership of their mesh, so dropping the entry alone would leave them on it.
  for (NavMeshAgent* a : agents_)
    if (a->mesh_.get() == &mesh) a->Unbind();
  std::erase_if(meshes_, [&](const Entry& e) { return e.mesh.get() == &mesh; });
}

std::shared_ptr<NavMesh> Navigation::MeshAt(Vector3 p) const {
  for (auto it = meshes_.rbegin(); it != meshes_.rend(); ++it) {
    if (it->owned) {
      GameObject* o = it->owner.Get();
      if (!o || o->IsPendingDestroy()) continue;
    }
    Vector3 nearest;
    const NavMeshSettings& s = it->mesh->Settings();
    // The reach is the larger of the agent's width and height: 2 units with the default settings.
    if (it->mesh->impl().Nearest(p, nearest, std::max(s.agentRadius * 2, s.agentHeight))) return it->mesh;
  }
  return nullptr;
}

void Navigation::Register(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void Navigation::Unregister(NavMeshAgent& agent) { std::erase(agents_, &agent); }

void Navigation::Step() {
  // Counted before the agents run, so that distances cached in the last step no longer match.
  ++steps_;
  float dt = static_cast<float>(scene().time().deltaTime);
  std::vector<NavMeshAgent*> agents = agents_;
  for (NavMeshAgent* a : agents) a->BeforeCrowd();
  for (const Entry& e : meshes_) e.mesh->impl().crowd->update(dt, nullptr);
  for (NavMeshAgent* a : agents) a->AfterCrowd(dt);
}

}  // namespace engine
