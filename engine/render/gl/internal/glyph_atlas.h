#pragma once
// Glyphs rasterised at the pixel size they are drawn at, packed in rows into one
// single-channel picture. The atlas grows in height when it runs out of room (places
// already handed out stay where they are) and is emptied between frames once it is full,
// so a long run with many sizes never grows it without bound.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/font.h"

namespace engine::gl {

struct GlyphSlot {
  int x = 0, y = 0;           // texels of the top left corner; rows run downwards
  int width = 0, height = 0;  // 0 for glyphs with no ink (spaces)
  int left = 0, top = 0;      // from the pen on the baseline, as in GlyphBitmap
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int width = 1024, int startHeight = 256, int maxHeight = 2048);

  // The glyph of `c` in `font` at `pixelsPerEm`, rasterised on first use; none when the
  // atlas has no room left this frame.
  const GlyphSlot* Get(const Font& font, int pixelsPerEm, char32_t c);
  // Between frames: empties a full atlas.
  void BeginFrame();
  void Clear();

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Grows with every change to the pixels.
  uint64_t Version() const { return version_; }
  bool IsFull() const { return full_; }
  size_t GlyphCount() const { return slots_.size(); }

 private:
  struct Key {
    const Font* font;
    int size;
    char32_t c;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      // In 64 bits whatever size_t is (32 bits in WebAssembly).
      uint64_t h = reinterpret_cast<uintptr_t>(k.font) * 0x9E3779B97F4A7C15ull;
      h ^= (static_cast<uint64_t>(k.size) << 32) ^ static_cast<uint64_t>(k.c);
      h *= 0xBF58476D1CE4E5B9ull;
      return static_cast<size_t>(h ^ (h >> 32));
    }
  };

  bool Place(int w, int h, int& x, int& y);

  int width_, height_, maxHeight_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<Key, GlyphSlot, KeyHash> slots_;
  int rowX_ = 0, rowY_ = 0, rowHeight_ = 0;
  bool full_ = false;
  uint64_t version_ = 1;
};

}  // namespace engine::gl
