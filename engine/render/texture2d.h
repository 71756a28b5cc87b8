#pragma once
// A picture in RGBA8, rows from the bottom up. Shared (std::shared_ptr) by the
// materials and sprites that show it; a backend re-uploads it when Version() moves.
//
// A texture may also be made deferred: its size at once, its pixels by a function the
// first time anything reads them (an upload, GetPixel), so a picture that is never
// drawn (a run without a window) is never painted.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/color32.h"
#include "engine/render/content_version.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D {
 public:
  Texture2D() = default;
  // A texture of this size filled with `fill`.
  Texture2D(int width, int height, Color32 fill = {255, 255, 255, 255});
  // `width` × `height` pixels that `paint` gives when first read. Refused (null, one
  // line naming it) without a function or for a negative size; should `paint` give
  // another count, one line names it and the texture reads as clear.
  static std::shared_ptr<Texture2D> CreateDeferred(std::string name, int width, int height,
                                                   std::function<std::vector<Color32>()> paint);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // A deferred texture is painted here.
  const std::vector<Color32>& Pixels() const;
  // The pixels exist: never made deferred, or read since.
  bool IsPainted() const { return !paint_; }
  // Replaces size and pixels; `pixels` must hold width × height values (else one error line, no change).
  void SetPixels(int width, int height, std::vector<Color32> pixels);
  // Outside the texture: a read gives transparent black, a write does nothing.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);

  FilterMode Filter() const { return filter_; }
  void SetFilter(FilterMode f);
  TextureWrapMode Wrap() const { return wrap_; }
  void SetWrap(TextureWrapMode w);

  // Grows with every change; no other mesh or texture has the same (content_version.h).
  uint64_t Version() const { return version_; }

 private:
  std::string name_;
  int width_ = 0, height_ = 0;
  // Painted on the first read of a deferred texture (textures live on the engine's one thread).
  mutable std::vector<Color32> pixels_;
  mutable std::function<std::vector<Color32>()> paint_;
  FilterMode filter_ = FilterMode::Bilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Clamp;
  uint64_t version_ = NextContentVersion();
};

}  // namespace engine
