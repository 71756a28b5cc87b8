/*
 * Swaps the mesh first, then notifies every MeshRenderer on the same object, so they already find
 * the new one.
 */
#include "engine/render/mesh_filter.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  TellRenderers();
}

void MeshFilter::TellRenderers() const {
  for (const auto& c : gameObject().Components())
    if (auto* r = ComponentCast<MeshRenderer>(c.get())) static_cast<Renderer*>(r)->NoteDrawChanged();
}

}  // namespace engine
