/*
 * A glyph asked for is looked up in the map; a miss is rasterised, given a place in the current
 * row and copied into the pixels. When one does not fit, the full flag stops further rasterising
 * until BeginFrame empties everything.
 */
#include "engine/render/gl/internal/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace engine::gl {

namespace {
constexpr int kPadding = 1;  // keeps bilinear samples of one glyph off its neighbours
}

GlyphAtlas::GlyphAtlas(int width, int startHeight, int maxHeight)
    : width_(width), height_(startHeight), maxHeight_(std::max(maxHeight, startHeight)) {
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

void GlyphAtlas::Clear() {
  slots_.clear();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  rowX_ = rowY_ = rowHeight_ = 0;
  full_ = false;
  // Moves on rather than restarting, so a copy made before the clear cannot pass for current. Slot
  // pointers from earlier Get calls dangle from here on.
  ++version_;
}

void GlyphAtlas::BeginFrame() {
  if (full_) Clear();
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (w + kPadding > width_) return false;
  if (rowX_ + w + kPadding > width_) {
    rowY_ += rowHeight_;
    rowX_ = 0;
    rowHeight_ = 0;
  }
  // The width is fixed, so growing appends zeroed rows and keeps placed glyphs at their offsets:
  // 256 rows become 512, then 1024.
  while (rowY_ + h + kPadding > height_) {
    if (height_ >= maxHeight_) return false;
    int grown = std::min(height_ * 2, maxHeight_);
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(grown), 0);
    height_ = grown;
  }
  x = rowX_;
  y = rowY_;
  rowX_ += w + kPadding;
  rowHeight_ = std::max(rowHeight_, h + kPadding);
  return true;
}

const GlyphSlot* GlyphAtlas::Get(const Font& font, int pixelsPerEm, char32_t c) {
  Key key{&font, pixelsPerEm, c};
  if (auto it = slots_.find(key); it != slots_.end()) return &it->second;
  // Glyphs already placed are still found above; new ones wait for the next clear.
  if (full_) return nullptr;
  GlyphBitmap bitmap = font.Rasterize(c, static_cast<float>(pixelsPerEm));
  GlyphSlot slot;
  slot.left = bitmap.left;
  slot.top = bitmap.top;
  // Inkless glyphs are remembered too, but take no room and leave the version alone.
  if (bitmap.width > 0) {
    if (!Place(bitmap.width, bitmap.height, slot.x, slot.y)) {
      full_ = true;
      return nullptr;
    }
    slot.width = bitmap.width;
    slot.height = bitmap.height;
    for (int row = 0; row < bitmap.height; ++row)
      std::memcpy(&pixels_[static_cast<size_t>(slot.y + row) * static_cast<size_t>(width_) + static_cast<size_t>(slot.x)],
                  &bitmap.pixels[static_cast<size_t>(row) * static_cast<size_t>(bitmap.width)],
                  static_cast<size_t>(bitmap.width));
    ++version_;
  }
  return &slots_.emplace(key, slot).first->second;
}

}  // namespace engine::gl
