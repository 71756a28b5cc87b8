#pragma once
// Grouping renderers for instanced drawing. Renderers with the same mesh, the same
// sorting order and materials of one kind (the same shader and textures) go in one
// batch: a backend draws it with one instanced call, passing per instance the
// renderer's world matrix, its material's float, colour and vector values and, for
// sprites, the renderer's colour. Thousands of items with their own material instances
// thus cost one draw per mesh and kind.
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Renderer;

struct RenderBatch {
  const Mesh* mesh = nullptr;
  // The first member's material (none: the backend's material for `shader`); the
  // shader and textures hold for the whole batch.
  const Material* material = nullptr;
  int shaderId = 0;  // Shader::PropertyToID of the shader name
  int sortingOrder = 0;
  std::vector<Renderer*> renderers;
};

// Batches in the order of their first member; members in the order given. Renderers
// with nothing to draw are left out.
std::vector<RenderBatch> BatchRenderers(const std::vector<Renderer*>& renderers);

}  // namespace engine
