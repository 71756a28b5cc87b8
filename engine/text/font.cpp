/*
 * Reads a TrueType face through stb_truetype and answers glyph, metric and bitmap queries on it.
 * Load reads the file and passes the bytes to FromBytes, which builds a Font only once the face
 * has parsed, so the constructor and later queries can rely on a working face. Metrics are scaled
 * once to ems; code points below 128 are answered from tables, and others go to the face on each
 * call.
 */
#include "engine/text/font.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

// stbtt_fontinfo keeps a pointer into `bytes`, so the two live and die together and `bytes` must
// not be resized after stbtt_InitFont.
struct Font::Face {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

namespace {
// Marks a kerning pair not looked up yet. Zero would not do, since it is a valid kerning.
constexpr float kUnknown = -1e30f;
}

std::shared_ptr<const Font> Font::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error(Format("Font '{0}': the file cannot be read.", file.string()));
    return nullptr;
  }
  // In one read: a face is most of a megabyte, too much to take a character at a time.
  in.seekg(0, std::ios::end);
  // On failure tellg gives -1: the buffer stays empty and the read below fails too. An empty file
  // reads without error and is turned down by FromBytes.
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  std::vector<unsigned char> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    Log::Error(Format("Font '{0}': the file cannot be read.", file.string()));
    return nullptr;
  }
  return FromBytes(std::move(bytes), file.string());
}

std::shared_ptr<const Font> Font::FromBytes(std::vector<unsigned char> bytes, std::string name) {
  auto face = std::make_unique<Face>();
  face->bytes = std::move(bytes);
  int offset = face->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
  // The bytes are already in their final place here, because stbtt_InitFont records their address.
  // Moving the unique_ptr afterwards does not move the Face.
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
    Log::Error(Format("Font '{0}': not a TrueType font.", name));
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<const Font>(new Font(std::move(face), std::move(name)));
}

Font::Font(std::unique_ptr<Face> face, std::string name) : face_(std::move(face)), name_(std::move(name)) {
  // One pixel per em makes this scale one em divided by the face's units per em: with 2048 units,
  // an advance of 1024 becomes 0.5, or 8 at font size 16.
  emScale_ = stbtt_ScaleForMappingEmToPixels(&face_->info, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * emScale_;
  descent_ = static_cast<float>(descent) * emScale_;
  lineGap_ = static_cast<float>(gap) * emScale_;
  asciiGlyph_.resize(kCached);
  asciiAdvance_.resize(kCached);
  for (int c = 0; c < kCached; ++c) {
    // A character the face lacks gets index 0, the missing-glyph shape, and that shape's advance
    // is cached for it.
    asciiGlyph_[c] = stbtt_FindGlyphIndex(&face_->info, c);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, asciiGlyph_[c], &advance, &bearing);
    asciiAdvance_[c] = static_cast<float>(advance) * emScale_;
  }
  asciiKerning_.assign(kCached * kCached, kUnknown);
}

Font::~Font() = default;

int Font::GlyphIndex(char32_t c) const {
  if (c < kCached) return asciiGlyph_[c];
  return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(c));
}

bool Font::HasGlyph(char32_t c) const { return GlyphIndex(c) != 0; }

float Font::Advance(char32_t c) const {
  if (c < kCached) return asciiAdvance_[c];
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, GlyphIndex(c), &advance, &bearing);
  return static_cast<float>(advance) * emScale_;
}

// Pairs below 128 share one flat table: 'A' (65) before 'V' (86) is entry 65 * 128 + 86 = 8406.
// The first request fills the entry even though the method is const, so threads sharing a Font
// must not call this at the same time.
float Font::Kerning(char32_t left, char32_t right) const {
  if (left < kCached && right < kCached) {
    float& k = asciiKerning_[left * kCached + right];
    if (k == kUnknown)
      k = static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, asciiGlyph_[left], asciiGlyph_[right])) *
          emScale_;
    return k;
  }
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, GlyphIndex(left), GlyphIndex(right))) * emScale_;
}

GlyphBitmap Font::Rasterize(char32_t c, float pixelsPerEm) const {
  GlyphBitmap g;
  // Written as a negation so that NaN is caught along with zero and negative sizes; the result is
  // an empty bitmap.
  if (!(pixelsPerEm > 0) || !std::isfinite(pixelsPerEm)) return g;
  float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, pixelsPerEm);
  int glyph = GlyphIndex(c);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&face_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  g.left = x0;
  // stb's y grows downwards from the baseline: a box from y0 = -12 to y1 = 3 gives top 12 and
  // height 15.
  g.top = -y0;
  g.width = x1 - x0;
  g.height = y1 - y0;
  if (g.width <= 0 || g.height <= 0) {
    g.width = g.height = 0;  // a space
    return g;
  }
  g.pixels.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
  stbtt_MakeGlyphBitmap(&face_->info, g.pixels.data(), g.width, g.height, g.width, scale, scale, glyph);
  return g;
}

}  // namespace engine
