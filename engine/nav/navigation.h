#pragma once
// The navigation of a scene: its meshes and agents. Each frame, after routines and
// tweens and before the late callbacks, every mesh's crowd moves its agents.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"

namespace engine {

class NavMeshAgent;

class Navigation : public SceneModule {
 public:
  explicit Navigation(Scene& scene);
  ~Navigation() override;
  static Navigation& Of(Scene& scene) { return scene.Module<Navigation>(); }

  // A mesh agents may walk on. While `owner` is pending destruction no agent joins it
  // (so a level's replacement, built at the same place, gets the new agents).
  void AddMesh(std::shared_ptr<NavMesh> mesh, GameObject* owner = nullptr);
  // Its agents leave it and look for another.
  void RemoveMesh(const NavMesh& mesh);
  // The newest joinable mesh with a polygon near `p`.
  std::shared_ptr<NavMesh> MeshAt(Vector3 p) const;
  size_t MeshCount() const { return meshes_.size(); }

  // The crowd step; the scene runs it in its navigation phase.
  void Step();
  // Crowd steps run so far.
  uint64_t StepCount() const { return steps_; }

  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);

 private:
  struct Entry {
    std::shared_ptr<NavMesh> mesh;
    Ref<GameObject> owner;
    bool owned;
  };
  std::vector<Entry> meshes_;
  std::vector<NavMeshAgent*> agents_;
  uint64_t steps_ = 0;
};

}  // namespace engine
