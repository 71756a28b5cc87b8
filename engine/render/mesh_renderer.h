#pragma once
// Draws the mesh of the MeshFilter on the same object.
#include "engine/core/object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
  // A copy finds the filter of its own object.
  MeshRenderer(const MeshRenderer& other) : Renderer(other) {}

  const Mesh* DrawMesh() const override;

 private:
  mutable Ref<MeshFilter> filter_;  // found on first use
};

}  // namespace engine
