#pragma once
// Which mesh the object's MeshRenderer draws. The mesh is shared: painting it changes
// every object that uses it.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}

  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);

  void OnDestroy() override { TellRenderers(); }

 protected:
  void OnAttached() override { TellRenderers(); }

 private:
  // The object's mesh renderers draw another mesh (or none) from now on.
  void TellRenderers() const;

  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
