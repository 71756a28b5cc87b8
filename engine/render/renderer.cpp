#include "engine/render/renderer.h"

#include "engine/core/scene.h"
#include "engine/render/render_world.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other), material_(other.material_), sortingOrder_(other.sortingOrder_) {}

Renderer::~Renderer() {
  // A renderer is always disabled before it goes; this is for scenes torn down oddly.
  if (world_) world_->Remove(*this);
  ReleaseOwnMaterial();
}

void Renderer::ReleaseOwnMaterial() {
  // Whoever else holds the instance keeps it, but it no longer speaks for this renderer.
  if (ownsMaterial_ && material_) material_->owner_ = nullptr;
  ownsMaterial_ = false;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  ReleaseOwnMaterial();
  material_ = std::move(material);
  NoteDrawChanged();
}

Material& Renderer::GetMaterial() {
  if (!ownsMaterial_) {
    auto instance = material_ ? std::make_shared<Material>(*material_)
                              : std::make_shared<Material>(std::string(DefaultShader()));
    instance->SetName(instance->Name() + " (Instance)");
    instance->owner_ = this;
    material_ = std::move(instance);
    ownsMaterial_ = true;
    scene().Module<RenderWorld>().NoteMaterialInstance();
    NoteDrawChanged();
  }
  return *material_;
}

void Renderer::SetSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  NoteDrawChanged();
}

void Renderer::NoteDrawChanged() {
  if (world_) world_->NoteChanged(*this);
}

void Renderer::OnEnable() { scene().Module<RenderWorld>().Add(*this); }
void Renderer::OnDisable() { scene().Module<RenderWorld>().Remove(*this); }

}  // namespace engine
