/*
 * Turns each renderer into a key of what it draws with and gathers the renderers whose keys are
 * equal. BatchRenderers gets the key from BatchKey::Of, looks up candidate batches by its hash and
 * confirms them by full comparison, so a collision costs time but never merges unlike renderers.
 */
#include "engine/render/render_batch.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace engine {

namespace {

uint64_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return x;
}

}  // namespace

BatchKey BatchKey::Of(const Renderer& renderer) {
  BatchKey k;
  k.mesh = renderer.DrawMesh();
  if (!k.mesh) return k;
  const Material* m = renderer.DrawnMaterial();
  k.sortingOrder = renderer.SortingOrder();
  k.hasMaterial = m != nullptr;
  k.shaderId = m ? m->ShaderId() : Shader::PropertyToID(renderer.DefaultShader());
  if (m)
    for (const MaterialProperty& p : m->Properties())
      if (p.type == MaterialPropertyType::Texture) k.textures.emplace_back(p.id, p.texture.get());
  // Sorted so that the order in which a material lists its textures changes neither the hash nor
  // equality.
  std::sort(k.textures.begin(), k.textures.end());
  return k;
}

uint64_t BatchKey::Hash() const {
  uint64_t h = Mix(reinterpret_cast<uintptr_t>(mesh));
  h = Mix(h ^ static_cast<uint32_t>(shaderId));
  // The shift leaves bit 0 for hasMaterial: order 3 gives 7 with a material and 6 without. Going
  // through uint32_t keeps a negative order from filling the upper bits.
  h = Mix(h ^ (static_cast<uint64_t>(static_cast<uint32_t>(sortingOrder)) << 1 | (hasMaterial ? 1u : 0u)));
  for (const auto& [id, texture] : textures) h = Mix(h ^ static_cast<uint32_t>(id) ^ reinterpret_cast<uintptr_t>(texture));
  return h;
}

const Material* RenderBatch::FirstMaterial() const { return renderers.empty() ? nullptr : renderers[0]->DrawnMaterial(); }

std::vector<RenderBatch> BatchRenderers(const std::vector<Renderer*>& renderers) {
  std::vector<RenderBatch> batches;
  // Candidates by the key's hash; equal keys settle collisions.
  std::unordered_multimap<uint64_t, size_t> byKey;
  for (Renderer* r : renderers) {
    BatchKey key = BatchKey::Of(*r);
    if (!key.mesh) continue;
    const uint64_t hash = key.Hash();
    RenderBatch* found = nullptr;
    auto [lo, hi] = byKey.equal_range(hash);
    for (auto it = lo; it != hi && !found; ++it)
      if (batches[it->second].key == key) found = &batches[it->second];
    if (!found) {
      // The size before the append is the new batch's index. The map holds indices, not pointers,
      // because a growing vector moves its batches.
      byKey.emplace(hash, batches.size());
      batches.emplace_back();
      found = &batches.back();
      found->key = std::move(key);
    }
    found->renderers.push_back(r);
  }
  return batches;
}

}  // namespace engine
