#pragma once
// A multisampled colour and depth buffer the frame is drawn into, resolved into the
// framebuffer that was bound when it began. A window asked for with multisampling costs
// Mesa's software GL about a fifth of a second to open and to show its first frame; a
// framebuffer of our own costs a fraction of that, and works the same on every backend.
#include "engine/render/gl/internal/gl.h"

namespace engine::gl {

class MultisampleTarget {
 public:
  // `samples` is capped by what the context offers; 0 or 1 means none.
  explicit MultisampleTarget(int samples);
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  // Samples per pixel, 0 when the frame is drawn straight into the framebuffer.
  int Samples() const { return samples_; }
  // Binds the buffers at `width` × `height` (made or remade to that size) for the frame;
  // false, drawing straight into the bound framebuffer, when there are none or the
  // driver refuses them (one warning, then none for good).
  bool Begin(int width, int height);
  // Resolves the frame into the framebuffer bound before Begin, and binds that again.
  void End();

 private:
  void Release();

  int samples_ = 0;
  int width_ = 0, height_ = 0;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  GLint target_ = 0;  // the framebuffer to resolve into
  bool active_ = false;
};

}  // namespace engine::gl
