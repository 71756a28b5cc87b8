#pragma once
// The sky box behind the scene: the "sky" material's gradient over the whole screen.
#include <string_view>

#include "engine/render/gl/internal/frame_context.h"
#include "engine/render/gl/internal/program.h"

namespace engine {
class Material;
}

namespace engine::gl {

class SkyPass {
 public:
  // Its program is built with `programs`.
  explicit SkyPass(ProgramBatch& programs);
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  bool IsReady() const { return program_.IsReady(); }
  void Draw(const Material& sky, const FrameContext& frame);

 private:
  Program program_;
  GLuint vao_ = 0;  // core contexts draw nothing without one
};

}  // namespace engine::gl
