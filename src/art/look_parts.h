#pragma once
// Small pieces the look builders share.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace haulhold {

// A child of `parent` named `name` drawing `mesh` with `material`.
inline engine::MeshRenderer& AddMeshObject(engine::GameObject& parent, std::string name,
                                           std::shared_ptr<engine::Mesh> mesh,
                                           std::shared_ptr<engine::Material> material) {
  auto& o = parent.scene().CreateObject(std::move(name), &parent.transform());
  o.AddComponent<engine::MeshFilter>(std::move(mesh));
  return o.AddComponent<engine::MeshRenderer>(std::move(material));
}

}  // namespace haulhold
