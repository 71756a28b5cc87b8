#pragma once
// This frame's renderers as instanced draws, with every instance's world matrix and
// material values packed for the GPU. It groups exactly as BatchRenderers does (same
// mesh, sorting order, shader and material kind; groups in the order of their first
// member), but in one pass that reaches each renderer, its transform and its material
// once, fetching ahead so tens of thousands of items cost little: the memory they sit in
// is what a frame waits for, not the arithmetic. No GL here.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/material_kinds.h"

namespace engine {
class Material;
class Mesh;
class Renderer;
class Texture2D;
}  // namespace engine

namespace engine::gl {

struct InstanceRun {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // the first member's (none: the shader's defaults)
  const Renderer* first = nullptr;
  int shaderId = 0;
  int sortingOrder = 0;
  int kind = 0;                 // index into the kinds given
  const Texture2D* texture = nullptr;  // a sprite's own, else the material's "_MainTex"
  size_t offset = 0;            // floats into Data()
  int count = 0;
  bool translucent = false;     // some instance's main colour has alpha below 1
};

class InstanceBatcher {
 public:
  // `kinds` outlives the batcher; renderers of an unknown shader use kinds[0].
  explicit InstanceBatcher(const std::vector<MaterialKind>& kinds);

  void Build(const std::vector<Renderer*>& renderers);

  const std::vector<InstanceRun>& Runs() const { return runs_; }
  // Run i's instances: per instance 16 floats of the world matrix (by columns), then the
  // kind's slots (4 floats each). Laid one after the other, the runs start at their
  // offsets and take TotalFloats() in all.
  const float* RunData(size_t run) const { return groups_[run].data.data(); }
  size_t TotalFloats() const { return total_; }
  // Shader ids asked for that no kind draws (the caller warns once for each).
  const std::vector<int>& UnknownShaders() const { return unknown_; }
  static int FloatsPerInstance(const MaterialKind& kind) { return 16 + 4 * kind.SlotCount(); }

 private:
  struct Group {
    InstanceRun run;
    uint64_t kindHash = 0;
    bool hasTextures = false;
    std::vector<float> data;  // the first `used` floats are this frame's
    size_t used = 0;
  };
  struct Seen {
    const Renderer* renderer;
    const Mesh* mesh;
    const Material* material;
  };

  int KindOf(int shaderId);
  Group& GroupFor(const Renderer& r, const Mesh* mesh, const Material* material);
  void Pack(Group& g, const Renderer& r, const Material* material);

  const std::vector<MaterialKind>& kinds_;
  std::unordered_map<int, int> kindByShader_;
  std::vector<Group> groups_;  // this frame's, in order; their storage is kept for the next
  size_t used_ = 0;
  std::unordered_multimap<uint64_t, size_t> byKey_;
  size_t lastGroup_ = 0, otherGroup_ = 0;  // items alternate between two groups (log, ring)
  std::vector<Seen> chunk_;
  std::vector<InstanceRun> runs_;
  size_t total_ = 0;
  std::vector<int> unknown_;
  // Packed slots of the last material seen, for runs of one shared material.
  const Material* packedFor_ = nullptr;
  int packedKind_ = -1;
  Vector4 packed_[3];
};

}  // namespace engine::gl
