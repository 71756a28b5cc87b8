#include "engine/render/texture2d.h"

#include "engine/core/log.h"

namespace engine {

Texture2D::Texture2D(int width, int height, Color32 fill) {
  if (width < 0 || height < 0) {
    Log::Error(Format("A texture cannot be {0} x {1} pixels.", width, height));
    return;
  }
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

void Texture2D::SetPixels(int width, int height, std::vector<Color32> pixels) {
  if (width < 0 || height < 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    Log::Error(Format("Texture '{0}': {1} pixels do not make {2} x {3}.", name_, pixels.size(), width, height));
    return;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  version_ = NextContentVersion();
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
  version_ = NextContentVersion();
}

void Texture2D::SetFilter(FilterMode f) {
  if (filter_ == f) return;
  filter_ = f;
  version_ = NextContentVersion();
}

void Texture2D::SetWrap(TextureWrapMode w) {
  if (wrap_ == w) return;
  wrap_ = w;
  version_ = NextContentVersion();
}

}  // namespace engine
