/*
 * Looks the filter up again whenever the cached reference is empty; without one, returns null.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"

namespace engine {

const Mesh* MeshRenderer::DrawMesh() const {
  MeshFilter* f = filter_.Get();
  if (!f) {
    f = GetComponent<MeshFilter>();
    filter_ = f;
  }
  return f ? f->SharedMesh().get() : nullptr;
}

}  // namespace engine
