#pragma once
// Mesh and sprite renderers, grouped by BatchRenderers and drawn instanced: one draw per
// mesh and material kind, each instance with its world matrix and material values.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/frame_context.h"
#include "engine/render/gl/gpu_cache.h"
#include "engine/render/gl/material_kinds.h"
#include "engine/render/gl/program.h"
#include "engine/render/render_batch.h"

namespace engine {
class RenderWorld;
}

namespace engine::gl {

class MeshPass {
 public:
  explicit MeshPass(std::string_view header);
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  bool IsReady() const;
  // Groups and packs this frame's renderers and uploads their instances.
  void Prepare(const RenderWorld& world, const FrameContext& frame, MeshCache& meshes, TextureCache& textures);
  void DrawOpaque(const FrameContext& frame);
  // Blended kinds (and meshes tinted see-through), by sorting order.
  void DrawBlended(const FrameContext& frame);

 private:
  struct Kind {
    MaterialKind kind;
    Program program;
    uint64_t appliedFrame = 0;
  };
  struct Draw {
    Kind* kind;
    const GpuMesh* mesh;
    GLuint texture;
    bool hasTexture;
    size_t offset;  // bytes into the instance buffer
    int count;
    int sortingOrder;
    bool blended;
  };

  Kind& KindFor(const RenderBatch& batch);
  void Issue(const Draw& d, const FrameContext& frame);

  std::vector<std::unique_ptr<Kind>> kinds_;
  std::unordered_map<int, Kind*> byShader_;
  std::unordered_map<int, bool> warnedShaders_;
  std::vector<Draw> draws_;
  std::vector<float> instances_;
  GLuint instanceBuffer_ = 0;
  GLsizeiptr instanceCapacity_ = 0;
};

}  // namespace engine::gl
