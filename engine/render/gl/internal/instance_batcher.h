#pragma once
// The render model's batches as instanced draws, with every instance's world matrix and
// material values packed for the GPU. The packed values are kept from frame to frame,
// one array per batch laid out by the batch's slots: a frame packs again only the slots
// the RenderWorld lists as changed, and says which ranges those are, so only they need
// uploading. Resting items thus cost nothing; a backend that did not pack the last
// frame's changes itself packs everything. No GL here.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/internal/material_kinds.h"

namespace engine {
class Material;
class Mesh;
class Renderer;
class RenderWorld;
struct RenderBatch;
class Texture2D;
}  // namespace engine

namespace engine::gl {

struct InstanceRun {
  uint64_t batchId = 0;  // the RenderBatch's id
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // the first member's (none: the shader's defaults)
  const Renderer* first = nullptr;
  int shaderId = 0;
  int sortingOrder = 0;
  int kind = 0;                        // index into the kinds given
  const Texture2D* texture = nullptr;  // a sprite's own, else the material's "_MainTex"
  int count = 0;
  bool translucent = false;  // some instance's main colour has alpha below 1
};

// Slots [begin, end) of a run.
struct SlotRange {
  int begin = 0, end = 0;
  bool operator==(const SlotRange&) const = default;
};

class InstanceBatcher {
 public:
  // `kinds` outlives the batcher; renderers of an unknown shader use kinds[0].
  explicit InstanceBatcher(const std::vector<MaterialKind>& kinds);

  // Brings the world's batches up to date and packs what changed since the last Build.
  void Build(RenderWorld& world);

  // In the order of the world's batches.
  const std::vector<InstanceRun>& Runs() const { return runs_; }
  // Run i's instances, slot after slot: per instance 16 floats of the world matrix (by
  // columns), then the kind's slots (4 floats each).
  const float* RunData(size_t run) const { return groups_[run].data.data(); }
  // The slots of run i packed by the last Build, in order: what has to go up to the GPU.
  const std::vector<SlotRange>& PackedRanges(size_t run) const { return groups_[run].packed; }
  // Instances packed by the last Build, over all runs.
  size_t PackedInstances() const { return packedInstances_; }
  // Shader ids asked for that no kind draws (the caller warns once for each).
  const std::vector<int>& UnknownShaders() const { return unknown_; }
  static int FloatsPerInstance(const MaterialKind& kind) { return 16 + 4 * kind.SlotCount(); }

 private:
  struct Group {
    InstanceRun run;
    bool unknownShader = false;
    size_t stride = 0;           // floats per instance
    std::vector<float> data;     // run.count instances
    int translucentCount = 0;    // instances whose main alpha is below 1
    std::vector<SlotRange> packed;
  };

  int KindOf(int shaderId, bool* unknown) const;
  Group MakeGroup(const RenderBatch& batch) const;
  void Refresh(Group& g, const RenderBatch& batch, bool whole);
  void PackSlots(Group& g, const RenderBatch& batch, const std::vector<int>& slots);
  void Pack(Group& g, int slot, const Renderer& r);

  const std::vector<MaterialKind>& kinds_;
  std::unordered_map<int, int> kindByShader_;
  std::vector<Group> groups_;  // in the order of the world's batches
  std::unordered_map<uint64_t, size_t> groupById_;
  std::vector<InstanceRun> runs_;
  std::vector<int> unknown_;
  std::vector<int> slots_;  // scratch
  size_t packedInstances_ = 0;
  // Packed slots of the last material seen, for runs of one shared material.
  const Material* packedFor_ = nullptr;
  int packedKind_ = -1;
  Vector4 packed_[3];
};

}  // namespace engine::gl
