#include "engine/render/render_batch.h"

#include <unordered_map>

#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace engine {

namespace {

bool SameBatch(const RenderBatch& b, const Mesh* mesh, const Material* material, int shaderId, int order) {
  if (b.mesh != mesh || b.sortingOrder != order || b.shaderId != shaderId) return false;
  if (!b.material || !material) return b.material == material;
  return b.material->SameKind(*material);
}

}  // namespace

std::vector<RenderBatch> BatchRenderers(const std::vector<Renderer*>& renderers) {
  std::vector<RenderBatch> batches;
  // Candidates by a hash of the key; SameBatch settles collisions.
  std::unordered_multimap<uint64_t, size_t> byKey;
  for (Renderer* r : renderers) {
    const Mesh* mesh = r->DrawMesh();
    if (!mesh) continue;
    const Material* material = r->DrawnMaterial();
    int shaderId = material ? material->ShaderId() : Shader::PropertyToID(r->DefaultShader());
    int order = r->SortingOrder();
    uint64_t key = reinterpret_cast<uintptr_t>(mesh) * 0x9E3779B97F4A7C15ull;
    key ^= (material ? material->KindHash() : static_cast<uint32_t>(shaderId)) + static_cast<uint32_t>(order);

    RenderBatch* found = nullptr;
    auto [lo, hi] = byKey.equal_range(key);
    for (auto it = lo; it != hi && !found; ++it)
      if (SameBatch(batches[it->second], mesh, material, shaderId, order)) found = &batches[it->second];
    if (!found) {
      byKey.emplace(key, batches.size());
      batches.push_back({mesh, material, shaderId, order, {}});
      found = &batches.back();
    }
    found->renderers.push_back(r);
  }
  return batches;
}

}  // namespace engine
