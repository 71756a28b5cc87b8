/*
 * Turns the debug lines into a flat array of coloured vertices, uploads it afresh at each draw and
 * draws it in one call. The constructor records the vertex layout once in the vertex array, and
 * Draw must write its floats in that same order.
 */
#include "engine/render/gl/internal/line_pass.h"

#include "engine/core/debug_lines.h"
#include "engine/render/gl/internal/shaders.h"

namespace engine::gl {

LinePass::LinePass(ProgramBatch& programs) {
  programs.Add(program_, "lines", shaders::kLineVertex, shaders::kLineFragment);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  // Seven floats per vertex: position at byte 0, colour at byte 12, stride 28.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

LinePass::~LinePass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
}

void LinePass::Draw(const DebugLines& lines, const FrameContext& frame) {
  if (!lines.IsVisible() || lines.Lines().empty()) return;
  data_.clear();
  for (const DebugLine& l : lines.Lines()) {
    const Color& c = l.color;
    data_.insert(data_.end(), {l.from.x, l.from.y, l.from.z, c.r, c.g, c.b, c.a});
    data_.insert(data_.end(), {l.to.x, l.to.y, l.to.z, c.r, c.g, c.b, c.a});
  }
  program_.Use();
  frame.Apply(program_, appliedFrame_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
  // Depth testing stays off and blending on after the return, so a later pass has to set its own
  // state.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Lines add no triangles or instances, but the call and its time still count.
  frame.Count(0, 0, [&] { glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(data_.size() / 7)); });
  glBindVertexArray(0);
}

}  // namespace engine::gl
