/*
 * Holds a texture's pixels, filled at once or painted by a stored function on first read. Pixels()
 * is the one place that runs the function, and GetPixel and SetPixel go through it. Changes to
 * pixels, filter or wrap take a new version number, which tells a backend that its copy is stale.
 */
#include "engine/render/texture2d.h"

#include "engine/core/log.h"

namespace engine {

Texture2D::Texture2D(int width, int height, Color32 fill) {
  // After a refused size the texture stays 0 x 0 without pixels.
  if (width < 0 || height < 0) {
    Log::Error(Format("A texture cannot be {0} x {1} pixels.", width, height));
    return;
  }
  width_ = width;
  height_ = height;
  // Widened before multiplying: 40000 x 70000 is 2.8 billion, more than a 32-bit int holds.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

std::shared_ptr<Texture2D> Texture2D::CreateDeferred(std::string name, int width, int height,
                                                     std::function<std::vector<Color32>()> paint) {
  if (width < 0 || height < 0 || !paint) {
    Log::Error(Format("Texture '{0}' refused: {1}.", name,
                      paint ? Format("it cannot be {0} x {1} pixels", width, height) : std::string("nothing paints it")));
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>();
  texture->name_ = std::move(name);
  texture->width_ = width;
  texture->height_ = height;
  texture->paint_ = std::move(paint);
  return texture;
}

const std::vector<Color32>& Texture2D::Pixels() const {
  if (paint_) {
    // Taken out first: whatever happens inside, it runs once.
    auto paint = std::move(paint_);
    // A moved-from std::function may still hold something, so it is emptied explicitly; IsPainted
    // and the test above depend on that.
    paint_ = nullptr;
    pixels_ = paint();
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (pixels_.size() != count) {
      Log::Error(Format("Texture '{0}': painted {1} pixels for its {2} x {3}; it reads as clear.", name_,
                        pixels_.size(), width_, height_));
      pixels_.assign(count, Color32{0, 0, 0, 0});
    }
  }
  return pixels_;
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
  // Drops a painter that has not run yet, or the next Pixels() would replace these values with its
  // own.
  paint_ = nullptr;
  version_ = NextContentVersion();
}

Color32 Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  // Rows lie one after another: in a texture 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
  return Pixels()[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Paints a deferred texture first. Otherwise pixels_ would still be empty here, and later
  // painting would wipe out the write.
  Pixels();
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
  version_ = NextContentVersion();
}

void Texture2D::SetFilter(FilterMode f) {
  // Setting the same filter keeps the version, which spares a backend a needless upload.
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
