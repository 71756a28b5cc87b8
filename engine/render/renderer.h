#pragma once
// The base of everything drawn from a mesh: a material (shared, or this renderer's
// own instance once it asks for one) and a sorting order. Renderers that are enabled on
// an active object are listed by the scene's RenderWorld, which keeps them in batches
// from frame to frame: whatever changes what a renderer draws tells the RenderWorld
// (NoteDrawChanged), and its transform is watched for moves.
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

struct RenderBatch;
class RenderWorld;

class Renderer : public Component {
 public:
  Renderer() = default;
  // A copy shows what the original showed, as a shared material: its own first write
  // makes its own instance from there.
  Renderer(const Renderer& other);
  ~Renderer() override;

  // The material drawn. Once GetMaterial made this renderer's instance, that instance.
  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
  // Draws with `material`, shared; a later GetMaterial makes a new instance of it.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own instance, made on first use from the material it shows (or
  // from a material of its default shader when it has none); writes change this
  // renderer only.
  Material& GetMaterial();
  bool HasOwnMaterial() const { return ownsMaterial_; }

  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  // ---- for backends
  // The mesh to draw, in the object's space; none when there is nothing to draw.
  virtual const Mesh* DrawMesh() const = 0;
  // The material to draw with; none: the backend's material for DefaultShader().
  const Material* DrawnMaterial() const { return material_.get(); }
  virtual std::string_view DefaultShader() const { return "lit"; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // What DrawMesh() gives or how it is drawn changed: the renderer is batched and packed
  // again for the next frame. Nothing happens while it is not listed.
  void NoteDrawChanged();

 private:
  friend class BatchTracker;
  friend class Material;
  friend class MeshFilter;
  friend class RenderWorld;

  void ReleaseOwnMaterial();

  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
  int sortingOrder_ = 0;
  int listIndex_ = -1;  // place in the RenderWorld's list while visible
  RenderWorld* world_ = nullptr;  // while listed
  // Kept by the RenderWorld's BatchTracker while listed.
  RenderBatch* batch_ = nullptr;
  int slot_ = -1;
  int pendingAt_ = -1;
  const Material* trackedMaterial_ = nullptr;  // the shared material whose version is watched for it
  int trackedAt_ = -1;
};

}  // namespace engine
