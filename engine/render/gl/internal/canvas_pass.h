#pragma once
// Draws canvases: world-space ones in the 3D view (depth-tested against the scene),
// screen-space ones over everything, scissored by their masks.
#include <string_view>
#include <vector>

#include "engine/render/gl/internal/canvas_painter.h"
#include "engine/render/gl/internal/frame_context.h"
#include "engine/render/gl/internal/gpu_cache.h"
#include "engine/render/gl/internal/program.h"

namespace engine {
class Canvas;
}

namespace engine::gl {

class CanvasPass {
 public:
  // Its program is built with `programs`.
  CanvasPass(ProgramBatch& programs, const FontFamily& fonts);
  ~CanvasPass();
  CanvasPass(const CanvasPass&) = delete;
  CanvasPass& operator=(const CanvasPass&) = delete;

  bool IsReady() const { return program_.IsReady(); }
  void BeginFrame() { atlas_.BeginFrame(); }
  // `screen` is the scene's screen in pixels (the canvases' units); the framebuffer may
  // be larger (a high-density display).
  void DrawWorld(const std::vector<Canvas*>& canvases, const FrameContext& frame, TextureCache& textures);
  void DrawScreen(const std::vector<Canvas*>& canvases, Vector2 screen, const FrameContext& frame,
                  TextureCache& textures);
  const GlyphAtlas& Atlas() const { return atlas_; }

 private:
  void Submit(const Matrix4x4& viewProjection, Vector2 screen, const FrameContext& frame, TextureCache& textures);

  Program program_;
  GlyphAtlas atlas_;
  CanvasPainter painter_;
  std::vector<CanvasElement> elements_;
  GLuint vao_ = 0, buffer_ = 0, atlasTexture_ = 0;
  uint64_t atlasVersion_ = 0;
  int atlasHeight_ = 0;
};

}  // namespace engine::gl
