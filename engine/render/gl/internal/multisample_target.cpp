/*
 * Redirects a frame's drawing into multisampled renderbuffers and copies the result back. Begin
 * remembers the bound framebuffer and binds its own, End resolves into the remembered one, and
 * active_ ties the two together so that End does nothing after a Begin that returned false.
 */
#include "engine/render/gl/internal/multisample_target.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine::gl {

MultisampleTarget::MultisampleTarget(int samples) {
  if (samples <= 1) return;
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Asking for 8 where the context offers 4 gives 4; a result of 1 would smooth nothing and counts
  // as none.
  samples_ = std::min(samples, static_cast<int>(most));
  if (samples_ <= 1) samples_ = 0;
}

MultisampleTarget::~MultisampleTarget() { Release(); }

void MultisampleTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool MultisampleTarget::Begin(int width, int height) {
  active_ = false;
  if (samples_ == 0 || width <= 0 || height <= 0) return false;
  // Asked for every frame, so the caller may bind a different framebuffer each time.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_);
  if (width != width_ || height != height_) {
    Release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning(Format("Renderer: no {0}x multisampling here; edges are drawn without it.", samples_));
      // The caller goes on drawing after a refusal, so its framebuffer must be bound again. With
      // samples_ at 0, later calls return before trying.
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
      Release();
      samples_ = 0;
      return false;
    }
    width_ = width;
    height_ = height;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  }
  active_ = true;
  return true;
}

void MultisampleTarget::End() {
  if (!active_) return;
  active_ = false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target_));
  // The scissor test would clip the blit as well. It stays off afterwards.
  glDisable(GL_SCISSOR_TEST);
  // A multisample resolve needs source and destination rectangles of equal size. Depth is not
  // copied.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
}

}  // namespace engine::gl
