/*
 * Builds a level's mesh and keeps the scene's Navigation in step with it.
 */
#include "engine/nav/nav_mesh_surface.h"

#include "engine/core/game_object.h"
#include "engine/nav/internal/nav_mesh_sources.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"

namespace engine {

bool NavMeshSurface::BuildNavMesh() {
  Navigation& nav = Navigation::Of(scene());
  // The old mesh goes first, so a failed build leaves the level without one instead of with an
  // outdated one.
  if (mesh_) nav.RemoveMesh(*mesh_);
  mesh_ = NavMesh::Build(NavMeshSources::FromColliders(gameObject(), walkableLayers, obstacleLayers), settings);
  if (mesh_) nav.AddMesh(mesh_, &gameObject());
  return mesh_ != nullptr;
}

void NavMeshSurface::OnDestroy() {
  if (!mesh_) return;
  if (auto* nav = scene().FindModule<Navigation>()) nav->RemoveMesh(*mesh_);
  mesh_.reset();
}

}  // namespace engine
