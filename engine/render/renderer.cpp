#include "engine/render/renderer.h"

#include "engine/core/scene.h"
#include "engine/render/render_world.h"

namespace engine {

Renderer::Renderer(const Renderer& other)
    : Component(other), material_(other.material_), sortingOrder_(other.sortingOrder_) {}

Renderer::~Renderer() {
  // A renderer is always disabled before it goes; this is for scenes torn down oddly.
  if (listIndex_ >= 0)
    if (RenderWorld* w = scene().FindModule<RenderWorld>()) w->Remove(*this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsMaterial_ = false;
}

Material& Renderer::GetMaterial() {
  if (!ownsMaterial_) {
    auto instance = material_ ? std::make_shared<Material>(*material_)
                              : std::make_shared<Material>(std::string(DefaultShader()));
    instance->SetName(instance->Name() + " (Instance)");
    material_ = std::move(instance);
    ownsMaterial_ = true;
    scene().Module<RenderWorld>().NoteMaterialInstance();
  }
  return *material_;
}

void Renderer::OnEnable() { scene().Module<RenderWorld>().Add(*this); }
void Renderer::OnDisable() { scene().Module<RenderWorld>().Remove(*this); }

}  // namespace engine
