#pragma once
// The debug lines of the development views, over the 3D picture (not hidden by it).
#include <string_view>
#include <vector>

#include "engine/render/gl/internal/frame_context.h"
#include "engine/render/gl/internal/program.h"

namespace engine {
class DebugLines;
}

namespace engine::gl {

class LinePass {
 public:
  // Its program is built with `programs`.
  explicit LinePass(ProgramBatch& programs);
  ~LinePass();
  LinePass(const LinePass&) = delete;
  LinePass& operator=(const LinePass&) = delete;

  bool IsReady() const { return program_.IsReady(); }
  void Draw(const DebugLines& lines, const FrameContext& frame);

 private:
  Program program_;
  uint64_t appliedFrame_ = 0;
  GLuint vao_ = 0, buffer_ = 0;
  std::vector<float> data_;
};

}  // namespace engine::gl
