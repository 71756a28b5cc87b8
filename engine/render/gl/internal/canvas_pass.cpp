/*
 * Draws canvases with OpenGL from what the painter builds. DrawWorld and DrawScreen each clear the
 * painter, paint the canvases of their own kind in the order given, set the depth test and pass a
 * projection to Submit. Submit uploads the atlas if it changed, then all vertices at once, and
 * issues one call per non-empty draw. Painting has to come first, because it asks the atlas for
 * the glyphs. A current GL context is needed throughout, destruction included.
 */
#include "engine/render/gl/internal/canvas_pass.h"

#include <cmath>

#include "engine/render/gl/internal/shaders.h"
#include "engine/ui/canvas.h"

namespace engine::gl {

CanvasPass::CanvasPass(ProgramBatch& programs, const FontFamily& fonts) : painter_(fonts, atlas_) {
  programs.Add(program_, "canvas", shaders::kCanvasVertex, shaders::kCanvasFragment);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(CanvasVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(CanvasVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(CanvasVertex, u)));
  glEnableVertexAttribArray(2);
  // Colour bytes arrive in the shader as 0..1, because the attribute is normalised.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(CanvasVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(CanvasVertex, mode)));
  glBindVertexArray(0);
  glGenTextures(1, &atlasTexture_);
}

CanvasPass::~CanvasPass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
  glDeleteTextures(1, &atlasTexture_);
}

void CanvasPass::DrawWorld(const std::vector<Canvas*>& canvases, const FrameContext& frame, TextureCache& textures) {
  painter_.Clear();
  CanvasPainter::WorldView view{frame.viewProjection, frame.viewport};
  for (Canvas* canvas : canvases) {
    if (canvas->IsScreenSpace()) continue;
    canvas->CollectElements(elements_);
    painter_.Paint(elements_, &view);
  }
  if (painter_.Draws().empty()) return;
  // World canvases are hidden by nearer things already in the depth buffer, but Submit keeps them
  // from writing to it.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  Submit(frame.viewProjection, frame.viewport, frame, textures);
}

void CanvasPass::DrawScreen(const std::vector<Canvas*>& canvases, Vector2 screen, const FrameContext& frame,
                            TextureCache& textures) {
  painter_.Clear();
  for (Canvas* canvas : canvases) {
    if (!canvas->IsScreenSpace()) continue;
    canvas->CollectElements(elements_);
    painter_.Paint(elements_, nullptr);
  }
  if (painter_.Draws().empty()) return;
  // Canvas pixels, origin at the bottom left, onto the whole framebuffer.
  Matrix4x4 pixels;
  // For a width of 800, x = 0 lands on -1, 400 on 0 and 800 on 1.
  pixels.m[0][0] = 2.0f / std::max(screen.x, 1.0f);
  pixels.m[1][1] = 2.0f / std::max(screen.y, 1.0f);
  pixels.m[2][2] = 0;
  pixels.m[3][0] = -1;
  pixels.m[3][1] = -1;
  glDisable(GL_DEPTH_TEST);
  Submit(pixels, screen, frame, textures);
}

void CanvasPass::Submit(const Matrix4x4& viewProjection, Vector2 screen, const FrameContext& frame,
                        TextureCache& textures) {
  // Glyphs rasterised while painting go up once.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  if (atlasVersion_ != atlas_.Version()) {
    // Glyph rows are one byte per pixel with no padding; an alignment of 4 would misread widths
    // that are not multiples of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new height needs new storage; otherwise the pixels are replaced in place. The filters are
    // set here because the default minifying filter expects mipmaps, which this texture lacks.
    if (atlasHeight_ != atlas_.Height()) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.Width(), atlas_.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas_.Pixels().data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      atlasHeight_ = atlas_.Height();
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas_.Width(), atlas_.Height(), GL_RED, GL_UNSIGNED_BYTE,
                      atlas_.Pixels().data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    atlasVersion_ = atlas_.Version();
  }

  program_.Use();
  program_.Set("uViewProjection", viewProjection);
  program_.Set("uImage", 0);
  program_.Set("uGlyphs", 1);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto& vertices = painter_.Vertices();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CanvasVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDepthMask(GL_FALSE);
  // Clockwise and anticlockwise radial fills wind in opposite ways, so culling would lose one of
  // them.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha adds up as coverage: 0.5 over an opaque pixel gives 0.5 + 0.5 = 1, where weighting by
  // source alpha would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The loop binds images on unit 0; on unit 1 they would replace the atlas.
  glActiveTexture(GL_TEXTURE0);
  // Clip rectangles are in canvas pixels; the framebuffer may have more.
  float sx = frame.viewport.x / std::max(screen.x, 1.0f), sy = frame.viewport.y / std::max(screen.y, 1.0f);
  for (const CanvasDraw& d : painter_.Draws()) {
    if (d.count == 0) continue;
    if (d.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // Rounded outwards so partly covered pixels stay: 10.3 to 20.2 at scale 2 becomes 20 to 41.
      auto x0 = static_cast<GLint>(std::floor(d.clip.xMin() * sx)), y0 = static_cast<GLint>(std::floor(d.clip.yMin() * sy));
      auto x1 = static_cast<GLint>(std::ceil(d.clip.xMax() * sx)), y1 = static_cast<GLint>(std::ceil(d.clip.yMax() * sy));
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, textures.Get(d.texture, frame.frame));
    frame.Count(d.count / 3, 0, [&] { glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count)); });
  }
  // A scissor or a closed depth mask left behind would also limit later clears.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine::gl
