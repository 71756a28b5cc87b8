#pragma once
// Lines and glyph positions of a text: the measurer sizes texts with it and the renderer
// draws what it places, so a label is exactly as wide as layout thought it would be.
// Units are those of the font size (canvas units); y grows upwards.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "engine/text/font.h"
#include "engine/ui/text_anchor.h"

namespace engine {

struct LaidOutGlyph {
  char32_t codepoint = 0;
  float x = 0;         // the pen, from the line's left end
};

struct LaidOutLine {
  size_t first = 0, count = 0;  // glyphs of the line
  float width = 0;
  float left = 0;      // where the line starts
  float baseline = 0;
};

struct TextLayout {
  float fontSize = 0;
  std::vector<LaidOutGlyph> glyphs;
  std::vector<LaidOutLine> lines;
  float width = 0;   // the widest line
  float height = 0;  // every line, a line height each (times the spacing)
};

// Breaks `text` at its line breaks and, when `wrapWidth` > 0, at the last space that
// keeps a line inside it (a word longer than the width is cut between characters).
// The block's top is at y = 0: the first baseline is one ascent below it and the next
// ones a line height × `lineSpacing` apart.
TextLayout LayOutText(const Font& font, std::u32string_view text, float fontSize, float lineSpacing, float wrapWidth);
TextLayout LayOutText(const Font& font, std::string_view utf8, float fontSize, float lineSpacing, float wrapWidth);

// Moves the lines into `rect` by `alignment`. With `truncate`, lines that would reach
// below the rectangle are left out; the first line always stays.
void PlaceInRect(TextLayout& layout, const Font& font, Rect rect, TextAnchor alignment, bool truncate);

}  // namespace engine
