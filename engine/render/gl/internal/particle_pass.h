#pragma once
// Live particles as camera-facing quads: one instanced draw per particle texture, each
// particle with its place, size and colour (times its material's "_Color").
#include <string_view>
#include <vector>

#include "engine/render/gl/internal/frame_context.h"
#include "engine/render/gl/internal/gpu_cache.h"
#include "engine/render/gl/internal/program.h"

namespace engine {
class RenderWorld;
}

namespace engine::gl {

class ParticlePass {
 public:
  // Its program is built with `programs`.
  explicit ParticlePass(ProgramBatch& programs);
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  bool IsReady() const { return program_.IsReady(); }
  void Draw(const RenderWorld& world, const FrameContext& frame, TextureCache& textures);

 private:
  Program program_;
  uint64_t appliedFrame_ = 0;
  GLuint vao_ = 0, corners_ = 0, indices_ = 0, instances_ = 0;
  GLuint softDisc_ = 0;  // for systems without a texture
  std::vector<float> data_;
};

}  // namespace engine::gl
