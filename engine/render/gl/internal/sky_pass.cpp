/*
 * Draws the "sky" material's two-colour gradient as one triangle with corners (-1,-1), (3,-1) and
 * (-1,3), which covers the viewport; the vertex stage makes them from gl_VertexID, so no buffer is
 * needed.
 */
#include "engine/render/gl/internal/sky_pass.h"

#include "engine/render/gl/internal/shaders.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace engine::gl {

namespace {
const int kLower = Shader::PropertyToID("_Color0");
const int kUpper = Shader::PropertyToID("_Color2");
}  // namespace

SkyPass::SkyPass(ProgramBatch& programs) {
  programs.Add(program_, "sky box", shaders::kSkyVertex, shaders::kSkyFragment);
  glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &vao_); }

void SkyPass::Draw(const Material& sky, const FrameContext& frame) {
  program_.Use();
  program_.Set("uLower", sky.GetColor(kLower));
  program_.Set("uUpper", sky.GetColor(kUpper));
  program_.Set("uScreenSize", frame.viewport.x, frame.viewport.y);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  frame.Count(1, 0, [&] { glDrawArrays(GL_TRIANGLES, 0, 3); });
  glBindVertexArray(0);
  // Depth was neither tested nor written, so later meshes draw over the sky at any distance.
  glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
