#include "engine/render/gl/instance_batcher.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"

namespace engine::gl {

namespace {

const int kMainTex = Shader::PropertyToID("_MainTex");
// Renderers handled together: enough loads in flight to hide the memory's latency.
constexpr size_t kChunk = 16;

inline void Prefetch(const void* p) { __builtin_prefetch(p, 0, 3); }

bool HasTextures(const Material& m) {
  for (const MaterialProperty& p : m.Properties())
    if (p.type == MaterialPropertyType::Texture) return true;
  return false;
}

uint64_t KeyOf(const Mesh* mesh, uint64_t kindHash, int order) {
  uint64_t key = reinterpret_cast<uintptr_t>(mesh) * 0x9E3779B97F4A7C15ull;
  return key ^ (kindHash + static_cast<uint32_t>(order) * 0xBF58476D1CE4E5B9ull);
}

}  // namespace

InstanceBatcher::InstanceBatcher(const std::vector<MaterialKind>& kinds) : kinds_(kinds) {
  for (size_t i = 0; i < kinds_.size(); ++i) kindByShader_[Shader::PropertyToID(kinds_[i].shader)] = static_cast<int>(i);
}

int InstanceBatcher::KindOf(int shaderId) {
  if (auto it = kindByShader_.find(shaderId); it != kindByShader_.end()) return it->second;
  if (std::find(unknown_.begin(), unknown_.end(), shaderId) == unknown_.end()) unknown_.push_back(shaderId);
  return 0;
}

InstanceBatcher::Group& InstanceBatcher::GroupFor(const Renderer& r, const Mesh* mesh, const Material* material) {
  const int shaderId = material ? material->ShaderId() : Shader::PropertyToID(r.DefaultShader());
  const uint64_t kindHash = material ? material->KindHash() : static_cast<uint32_t>(shaderId);
  const int order = r.SortingOrder();
  auto fits = [&](const Group& g) {
    if (g.run.mesh != mesh || g.run.sortingOrder != order || g.run.shaderId != shaderId || g.kindHash != kindHash)
      return false;
    if (!g.run.material || !material) return g.run.material == material;
    // One shader and no textures on either side is one kind; textures need the full test.
    if (g.run.material == material || (!g.hasTextures && !HasTextures(*material))) return true;
    return g.run.material->SameKind(*material);
  };
  // Most renderers join one of the last two groups used.
  if (lastGroup_ < used_ && fits(groups_[lastGroup_])) return groups_[lastGroup_];
  if (otherGroup_ < used_ && fits(groups_[otherGroup_])) {
    std::swap(lastGroup_, otherGroup_);
    return groups_[lastGroup_];
  }
  uint64_t key = KeyOf(mesh, kindHash, order);
  auto [lo, hi] = byKey_.equal_range(key);
  for (auto it = lo; it != hi; ++it)
    if (fits(groups_[it->second])) {
      otherGroup_ = lastGroup_;
      lastGroup_ = it->second;
      return groups_[lastGroup_];
    }
  if (used_ == groups_.size()) groups_.emplace_back();
  Group& g = groups_[used_];
  g.used = 0;
  g.kindHash = kindHash;
  g.hasTextures = material && HasTextures(*material);
  g.run = {};
  g.run.mesh = mesh;
  g.run.material = material;
  g.run.first = &r;
  g.run.shaderId = shaderId;
  g.run.sortingOrder = order;
  g.run.kind = KindOf(shaderId);
  if (typeid(r) == typeid(SpriteRenderer))
    if (const auto& sprite = static_cast<const SpriteRenderer&>(r).Sprite()) g.run.texture = sprite->Texture().get();
  if (!g.run.texture && material) g.run.texture = material->GetTexture(kMainTex).get();
  byKey_.emplace(key, used_);
  otherGroup_ = lastGroup_;
  lastGroup_ = used_;
  return groups_[used_++];
}

void InstanceBatcher::Pack(Group& g, const Renderer& r, const Material* material) {
  const MaterialKind& kind = kinds_[static_cast<size_t>(g.run.kind)];
  const int slots = kind.SlotCount();
  // The group's storage only grows (it is kept from frame to frame); `used` is its size.
  const size_t at = g.used;
  const size_t need = at + static_cast<size_t>(FloatsPerInstance(kind));
  if (need > g.data.size()) g.data.resize(std::max(need, g.data.size() * 2));
  g.used = need;
  float* out = g.data.data() + at;
  std::memcpy(out, &r.gameObject().transform().LocalToWorldMatrix().m[0][0], sizeof(float) * 16);
  if (material != packedFor_ || g.run.kind != packedKind_ || !material) {
    kind.Pack(material, packed_);
    packedFor_ = material;
    packedKind_ = g.run.kind;
  }
  Vector4 values[3];
  std::copy(packed_, packed_ + slots, values);
  if (kind.tintBySpriteColor && typeid(r) == typeid(SpriteRenderer)) {
    const Color& c = static_cast<const SpriteRenderer&>(r).Color();
    values[0] = {values[0].x * c.r, values[0].y * c.g, values[0].z * c.b, values[0].w * c.a};
  }
  if (values[0].w < 1.0f) g.run.translucent = true;
  std::memcpy(out + 16, values, sizeof(Vector4) * static_cast<size_t>(slots));
  g.run.count++;
}

void InstanceBatcher::Build(const std::vector<Renderer*>& renderers) {
  used_ = 0;
  byKey_.clear();
  lastGroup_ = otherGroup_ = 0;
  packedFor_ = nullptr;
  packedKind_ = -1;
  unknown_.clear();
  // A pipeline over chunks of renderers: while one chunk is packed, the next finds its
  // meshes, the one after asks for its materials and transforms, and the one after that
  // for its renderers, so many loads are on their way at once.
  const size_t n = renderers.size();
  const size_t chunks = (n + kChunk - 1) / kChunk;
  chunk_.resize(4 * kChunk);
  auto slot = [&](size_t c, size_t k) -> Seen& { return chunk_[(c % 4) * kChunk + k]; };
  auto size = [&](size_t c) { return c < chunks ? std::min(kChunk, n - c * kChunk) : 0; };
  for (size_t c = 0; c < chunks + 3; ++c) {
    // Stage 1 (chunk c): the renderers themselves.
    for (size_t k = 0; k < size(c); ++k) Prefetch(renderers[c * kChunk + k]);
    // Stage 2 (chunk c - 1): their materials and transforms.
    if (c >= 1)
      for (size_t k = 0; k < size(c - 1); ++k) {
        const Renderer* r = renderers[(c - 1) * kChunk + k];
        const Material* m = r->DrawnMaterial();
        if (m) Prefetch(m);
        // The transform sits inside its object: its address needs no load. Its world
        // matrix and flags are in its second half.
        const auto* t = reinterpret_cast<const char*>(&r->gameObject().transform());
        Prefetch(t + sizeof(Transform) / 2);
        Prefetch(t + sizeof(Transform) - 8);
        slot(c - 1, k) = {r, nullptr, m};
      }
    // Stage 3 (chunk c - 2): meshes, and the materials' values.
    if (c >= 2)
      for (size_t k = 0; k < size(c - 2); ++k) {
        Seen& s = slot(c - 2, k);
        s.mesh = s.renderer->DrawMesh();
        if (s.material) Prefetch(s.material->Properties().data());
      }
    // Stage 4 (chunk c - 3): grouping and packing.
    if (c >= 3)
      for (size_t k = 0; k < size(c - 3); ++k) {
        Seen& s = slot(c - 3, k);
        if (s.mesh) Pack(GroupFor(*s.renderer, s.mesh, s.material), *s.renderer, s.material);
      }
  }
  // Where each group goes in one buffer, group after group.
  runs_.clear();
  size_t offset = 0;
  for (size_t i = 0; i < used_; ++i) {
    Group& g = groups_[i];
    g.run.offset = offset;
    offset += g.used;
    runs_.push_back(g.run);
  }
  total_ = offset;
}

}  // namespace engine::gl
