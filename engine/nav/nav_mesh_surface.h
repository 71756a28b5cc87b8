#pragma once
// Builds its level's navigation mesh when the level is created, from the solid
// colliders under its object: those on `walkableLayers` (layer 0 by default) are
// ground, those on `obstacleLayers` (every other layer) obstacles. Put it on the
// level's root, before the level's own components, so that the mesh exists when the
// level's agents are created. The mesh goes with the object.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/nav/nav_mesh_settings.h"

namespace engine {

class NavMesh;

class NavMeshSurface : public Component {
 public:
  NavMeshSurface() = default;
  NavMeshSurface(const NavMeshSurface& other)
      : Component(other), walkableLayers(other.walkableLayers), obstacleLayers(other.obstacleLayers), settings(other.settings) {}

  uint32_t walkableLayers = 1;  // layer 0
  uint32_t obstacleLayers = ~1u;
  NavMeshSettings settings;

  // Builds (again) from what the level holds now.
  bool BuildNavMesh();
  const std::shared_ptr<NavMesh>& Mesh() const { return mesh_; }

 protected:
  void Awake() override { BuildNavMesh(); }
  void OnDestroy() override;

 private:
  std::shared_ptr<NavMesh> mesh_;
};

}  // namespace engine
