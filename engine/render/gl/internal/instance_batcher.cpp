#include "engine/render/gl/internal/instance_batcher.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_batch.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"

namespace engine::gl {

namespace {

const int kMainTex = Shader::PropertyToID("_MainTex");
// How far ahead renderers are fetched when many are packed: enough loads in flight to
// hide the memory's latency, which is what packing thousands waits for.
constexpr size_t kAhead = 8;

inline void Prefetch(const void* p) { __builtin_prefetch(p, 0, 3); }

// The alpha of an instance's first slot (the main colour).
inline float& MainAlpha(std::vector<float>& data, size_t stride, int slot) {
  return data[static_cast<size_t>(slot) * stride + 16 + 3];
}

}  // namespace

InstanceBatcher::InstanceBatcher(const std::vector<MaterialKind>& kinds) : kinds_(kinds) {
  for (size_t i = 0; i < kinds_.size(); ++i) kindByShader_[Shader::PropertyToID(kinds_[i].shader)] = static_cast<int>(i);
}

int InstanceBatcher::KindOf(int shaderId, bool* unknown) const {
  auto it = kindByShader_.find(shaderId);
  *unknown = it == kindByShader_.end();
  return *unknown ? 0 : it->second;
}

InstanceBatcher::Group InstanceBatcher::MakeGroup(const RenderBatch& batch) const {
  Group g;
  g.run.batchId = batch.id;
  g.run.mesh = batch.key.mesh;
  g.run.shaderId = batch.key.shaderId;
  g.run.sortingOrder = batch.key.sortingOrder;
  g.run.kind = KindOf(batch.key.shaderId, &g.unknownShader);
  g.stride = static_cast<size_t>(FloatsPerInstance(kinds_[static_cast<size_t>(g.run.kind)]));
  return g;
}

void InstanceBatcher::Build(RenderWorld& world) {
  const auto& batches = world.Batches();
  // What this batcher packed before is only whole if it also read every change since.
  const bool continuing = world.BatchChangesLastTakenBy(this);
  packedFor_ = nullptr;
  packedKind_ = -1;
  packedInstances_ = 0;

  std::vector<Group> groups;
  groups.reserve(batches.size());
  std::unordered_map<uint64_t, size_t> byId;
  for (const auto& b : batches) {
    auto it = groupById_.find(b->id);
    const bool known = continuing && it != groupById_.end();
    groups.push_back(known ? std::move(groups_[it->second]) : MakeGroup(*b));
    byId.emplace(b->id, groups.size() - 1);
    Refresh(groups.back(), *b, !known);
  }
  groups_ = std::move(groups);
  groupById_ = std::move(byId);
  world.TakeBatchChanges(this);

  runs_.clear();
  unknown_.clear();
  for (const Group& g : groups_) {
    runs_.push_back(g.run);
    if (g.unknownShader && std::find(unknown_.begin(), unknown_.end(), g.run.shaderId) == unknown_.end())
      unknown_.push_back(g.run.shaderId);
  }
}

void InstanceBatcher::Refresh(Group& g, const RenderBatch& batch, bool whole) {
  const int count = static_cast<int>(batch.renderers.size());
  const int before = whole ? 0 : g.run.count;
  g.packed.clear();
  if (whole) g.translucentCount = 0;
  // Members that left took the last slots with them.
  for (int s = count; s < before; ++s)
    if (MainAlpha(g.data, g.stride, s) < 1.0f) --g.translucentCount;
  g.data.resize(static_cast<size_t>(count) * g.stride);
  // New slots hold nothing translucent until packed (every one of them is listed).
  for (int s = before; s < count; ++s) MainAlpha(g.data, g.stride, s) = 1.0f;
  g.run.count = count;

  slots_.clear();
  if (whole) {
    for (int s = 0; s < count; ++s) slots_.push_back(s);
  } else {
    for (int s : batch.changed)
      if (s < count) slots_.push_back(s);
    std::sort(slots_.begin(), slots_.end());
    slots_.erase(std::unique(slots_.begin(), slots_.end()), slots_.end());
  }
  PackSlots(g, batch, slots_);
  for (int s : slots_) {
    if (!g.packed.empty() && g.packed.back().end == s)
      g.packed.back().end = s + 1;
    else
      g.packed.push_back({s, s + 1});
  }

  // What the draw takes from the first member.
  const Renderer* first = batch.renderers.front();
  g.run.first = first;
  g.run.material = first->DrawnMaterial();
  g.run.texture = nullptr;
  if (typeid(*first) == typeid(SpriteRenderer))
    if (const auto& sprite = static_cast<const SpriteRenderer&>(*first).Sprite()) g.run.texture = sprite->Texture().get();
  if (!g.run.texture && g.run.material) g.run.texture = g.run.material->GetTexture(kMainTex).get();
  g.run.translucent = g.translucentCount > 0;
}

void InstanceBatcher::PackSlots(Group& g, const RenderBatch& batch, const std::vector<int>& slots) {
  // A pipeline: while one renderer is packed, the ones ahead have their materials and
  // transforms, and further ahead the renderers themselves, on their way from memory.
  const size_t n = slots.size();
  auto renderer = [&](size_t j) { return batch.renderers[static_cast<size_t>(slots[j])]; };
  for (size_t j = 0; j < n; ++j) {
    if (j + 2 * kAhead < n) Prefetch(renderer(j + 2 * kAhead));
    if (j + kAhead < n) {
      const Renderer* r = renderer(j + kAhead);
      if (const Material* m = r->DrawnMaterial()) Prefetch(m);
      // The transform sits inside its object: its address needs no load. Its world
      // matrix and flags are in its second half.
      const auto* t = reinterpret_cast<const char*>(&r->gameObject().transform());
      Prefetch(t + sizeof(Transform) / 2);
      Prefetch(t + sizeof(Transform) - 8);
    }
    Pack(g, slots[j], *renderer(j));
  }
  packedInstances_ += n;
}

void InstanceBatcher::Pack(Group& g, int slot, const Renderer& r) {
  const MaterialKind& kind = kinds_[static_cast<size_t>(g.run.kind)];
  const int slots = kind.SlotCount();
  float* out = g.data.data() + static_cast<size_t>(slot) * g.stride;
  const bool wasTranslucent = out[16 + 3] < 1.0f;
  std::memcpy(out, &r.gameObject().transform().LocalToWorldMatrix().m[0][0], sizeof(float) * 16);
  const Material* material = r.DrawnMaterial();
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
  std::memcpy(out + 16, values, sizeof(Vector4) * static_cast<size_t>(slots));
  g.translucentCount += (values[0].w < 1.0f) - wasTranslucent;
}

}  // namespace engine::gl
