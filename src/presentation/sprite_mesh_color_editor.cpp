/*
 * Builds one converted colour per vertex and hands the whole array to the mesh in a single call.
 */
#include "presentation/sprite_mesh_color_editor.h"

#include <vector>

#include "engine/core/scene.h"
#include "engine/render/color32.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace haulhold {

void SpriteMeshColorEditor::OnEnable() {
  // Without a MeshFilter on the object, a mesh assigned beforehand is painted instead.
  if (auto* filter = GetComponent<engine::MeshFilter>()) mesh = filter->SharedMesh();
  if (mesh) mesh->SetColors(std::vector<engine::Color32>(static_cast<size_t>(mesh->VertexCount()),
                                                         engine::Color32::FromColor(color)));
  scene().Destroy(*this);
}

}  // namespace haulhold
