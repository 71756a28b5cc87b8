/*
 * Turns a text into lines of positioned glyphs. LayOutText splits it at line feeds, Measure gives
 * each paragraph running pen positions, and BreakParagraph cuts these into lines that AddLine
 * appends to the layout. Baselines and the block's size follow once the number of lines is known.
 * PlaceInRect then moves the finished block from y = 0 into a rectangle.
 */
#include "engine/text/text_layout.h"

#include <algorithm>

#include "engine/text/utf8.h"

namespace engine {

namespace {

// Per character of one paragraph: its pen position and where it ends, with kerning.
struct Run {
  // These arrays run in parallel, one entry per character, measured from the paragraph's start.
  std::vector<char32_t> chars;
  std::vector<float> x, right;
};

Run Measure(const Font& font, std::u32string_view paragraph, float fontSize) {
  Run run;
  run.chars.assign(paragraph.begin(), paragraph.end());
  run.x.resize(paragraph.size());
  run.right.resize(paragraph.size());
  float pen = 0;
  for (size_t i = 0; i < paragraph.size(); ++i) {
    // Kerning goes in before the position is stored, so it shifts this character and all that
    // follow.
    if (i > 0) pen += font.Kerning(paragraph[i - 1], paragraph[i]) * fontSize;
    run.x[i] = pen;
    pen += font.Advance(paragraph[i]) * fontSize;
    run.right[i] = pen;
  }
  return run;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Appends characters [from, to) as one line. Positions are rebased to the first character, which
// also drops its kerning with the character before the break. An empty range still adds a line of
// width 0, so blank lines keep their height.
void AddLine(TextLayout& out, const Run& run, size_t from, size_t to, bool trimTrailing) {
  if (trimTrailing)
    while (to > from && IsSpace(run.chars[to - 1])) --to;
  LaidOutLine line;
  line.first = out.glyphs.size();
  line.count = to - from;
  float origin = from < run.x.size() ? run.x[from] : 0;
  for (size_t i = from; i < to; ++i) out.glyphs.push_back({run.chars[i], run.x[i] - origin});
  line.width = to > from ? run.right[to - 1] - origin : 0;
  out.lines.push_back(line);
}

// With advances of 1, no kerning and a width of 4, "ab cd" overflows at 'd' (right edge 5). The
// search back stops at 'c', the line ends before the space as "ab", and the next one starts at
// 'c'.
void BreakParagraph(TextLayout& out, const Run& run, float wrapWidth) {
  const size_t n = run.chars.size();
  if (wrapWidth <= 0 || n == 0) {
    AddLine(out, run, 0, n, false);
    return;
  }
  size_t start = 0;
  while (start < n) {
    float origin = run.x[start];
    size_t end = n;
    bool wrapped = false;
    for (size_t i = start; i < n; ++i) {
      // Spaces may hang past the edge; they are trimmed at the break.
      if (i == start || IsSpace(run.chars[i]) || run.right[i] - origin <= wrapWidth + 1e-3f) continue;
      size_t space = i;
      while (space > start && !IsSpace(run.chars[space - 1])) --space;
      // No space with something before it: cut the word here.
      bool wordBreak = space > start && [&] {
        for (size_t k = start; k + 1 < space; ++k)
          if (!IsSpace(run.chars[k])) return true;
        return false;
      }();
      end = wordBreak ? space - 1 : i;
      wrapped = true;
      break;
    }
    AddLine(out, run, start, end, wrapped);
    if (!wrapped) break;
    start = end;
    while (start < n && IsSpace(run.chars[start])) ++start;
  }
}

}  // namespace

TextLayout LayOutText(const Font& font, std::u32string_view text, float fontSize, float lineSpacing, float wrapWidth) {
  TextLayout out;
  out.fontSize = fontSize;
  size_t begin = 0;
  while (true) {
    size_t stop = text.find(U'\n', begin);
    std::u32string_view paragraph = text.substr(begin, stop == std::u32string_view::npos ? text.npos : stop - begin);
    // Drops the carriage return of a CR LF line ending.
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
    BreakParagraph(out, Measure(font, paragraph, fontSize), wrapWidth);
    if (stop == std::u32string_view::npos) break;
    begin = stop + 1;
  }
  // With ascent 0.75, line height 1.25, size 16 and spacing 1, the step is 20: two lines get
  // baselines -12 and -32 and a height of 40.
  float step = font.LineHeight() * fontSize * lineSpacing;
  for (size_t i = 0; i < out.lines.size(); ++i) {
    out.lines[i].baseline = -font.Ascent() * fontSize - step * static_cast<float>(i);
    out.width = std::max(out.width, out.lines[i].width);
  }
  out.height = step * static_cast<float>(out.lines.size());
  return out;
}

TextLayout LayOutText(const Font& font, std::string_view utf8, float fontSize, float lineSpacing, float wrapWidth) {
  return LayOutText(font, DecodeUtf8(utf8), fontSize, lineSpacing, wrapWidth);
}

void PlaceInRect(TextLayout& layout, const Font& font, Rect rect, TextAnchor alignment, bool truncate) {
  if (truncate && layout.lines.size() > 1 && layout.height > rect.height + 0.5f) {
    // What fits from the top, aligned as if it were the whole text.
    float step = layout.lines[0].baseline - layout.lines[1].baseline;
    float firstLine = (font.Ascent() - font.Descent()) * layout.fontSize;
    size_t keep = 1;
    while (keep < layout.lines.size() && step * static_cast<float>(keep) + firstLine <= rect.height + 0.5f) ++keep;
    layout.glyphs.resize(layout.lines[keep].first);
    layout.lines.resize(keep);
    layout.height = step * static_cast<float>(keep);
    layout.width = 0;
    for (const LaidOutLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
  }
  float h = HorizontalFraction(alignment), v = VerticalFraction(alignment);
  // The fraction shares out the spare height: 0 puts the block's top at the rectangle's top, 1 its
  // bottom at the bottom. Baselines are shifted by this amount, so a layout should be placed only
  // once.
  float top = rect.yMax() - (rect.height - layout.height) * v;
  for (LaidOutLine& line : layout.lines) {
    line.left = rect.xMin() + (rect.width - line.width) * h;
    line.baseline += top;
  }
}

}  // namespace engine
