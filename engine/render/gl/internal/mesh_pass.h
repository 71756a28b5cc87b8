#pragma once
// Mesh and sprite renderers drawn instanced: one draw per mesh and material kind (the
// InstanceBatcher's runs), each instance with its world matrix and material values.
// Each run keeps its own instance buffer from frame to frame; only the instances packed
// again go up.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/internal/frame_context.h"
#include "engine/render/gl/internal/gpu_cache.h"
#include "engine/render/gl/internal/instance_batcher.h"
#include "engine/render/gl/internal/material_kinds.h"
#include "engine/render/gl/internal/program.h"

namespace engine {
class RenderWorld;
}

namespace engine::gl {

class MeshPass {
 public:
  // Its programs are built with `programs`: one per material kind, all on one vertex stage.
  explicit MeshPass(ProgramBatch& programs);
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  bool IsReady() const;
  // Brings the batches up to date, packs what changed and uploads it.
  void Prepare(RenderWorld& world, const FrameContext& frame, MeshCache& meshes, TextureCache& textures);
  void DrawOpaque(const FrameContext& frame);
  // Blended kinds (and meshes tinted see-through), by sorting order.
  void DrawBlended(const FrameContext& frame);

 private:
  struct Kind {
    Program program;
    uint64_t appliedFrame = 0;
  };
  struct Draw {
    int kind;
    const GpuMesh* mesh;
    GLuint texture;
    bool hasTexture;
    GLuint instances;  // the run's instance buffer
    int count;
    int sortingOrder;
    bool blended;
  };

  struct InstanceBuffer {
    GLuint id = 0;
    GLsizeiptr capacity = 0;  // bytes
    uint64_t lastFrame = 0;
  };

  void Issue(const Draw& d, const FrameContext& frame);
  GLuint Upload(size_t run, uint64_t frame);

  std::vector<MaterialKind> materialKinds_;
  std::vector<Kind> kinds_;  // one program per material kind, in the same order
  InstanceBatcher batcher_;
  std::unordered_map<int, bool> warnedShaders_;
  std::vector<Draw> draws_;
  std::unordered_map<uint64_t, InstanceBuffer> instanceBuffers_;  // by batch id
};

}  // namespace engine::gl
