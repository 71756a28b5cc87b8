#pragma once
// A TrueType face read with stb_truetype: its metrics in ems (multiply by the font size)
// and its glyphs rasterised at any pixel size, so text is drawn at the size it shows.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A glyph's coverage, rows from the top down, placed from the pen on the baseline:
// `left` pixels to its first column, `top` pixels up to its first row.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;
  std::vector<uint8_t> pixels;
};

class Font {
 public:
  // None, with one error line naming the file, when it cannot be read or is no font.
  static std::shared_ptr<const Font> Load(const std::filesystem::path& file);
  static std::shared_ptr<const Font> FromBytes(std::vector<unsigned char> bytes, std::string name);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return name_; }
  // Above the baseline, below it (negative), and the gap the face asks between lines.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineGap() const { return lineGap_; }
  // From one baseline to the next.
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }

  float Advance(char32_t c) const;
  float Kerning(char32_t left, char32_t right) const;
  bool HasGlyph(char32_t c) const;

  GlyphBitmap Rasterize(char32_t c, float pixelsPerEm) const;

 private:
  struct Face;
  Font(std::unique_ptr<Face> face, std::string name);
  int GlyphIndex(char32_t c) const;

  std::unique_ptr<Face> face_;
  std::string name_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float emScale_ = 0;  // font units to ems
  // Printable ASCII is looked up constantly: glyph indices, advances and kerning pairs
  // are kept (kerning filled in as pairs are asked for).
  static constexpr int kCached = 128;
  std::vector<int> asciiGlyph_;
  std::vector<float> asciiAdvance_;
  mutable std::vector<float> asciiKerning_;
};

}  // namespace engine
