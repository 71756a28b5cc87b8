/*
 * Sizes text by counting characters, without a font.
 */
#include "engine/ui/text_measurer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector2 FixedAdvanceTextMeasurer::Measure(std::string_view text, int fontSize, float lineSpacing, float wrapWidth,
                                          FontStyle) const {
  float step = advance_ * static_cast<float>(fontSize);
  // Size 14 at advance 0.5 steps 7, so a width of 100 holds 14 characters; 30 then take 3 lines.
  // At least one fits, however narrow the width; 0 means no wrapping.
  int perLine = wrapWidth > 0 && step > 0 ? std::max(1, static_cast<int>(std::floor(wrapWidth / step))) : 0;
  int lines = 0, widest = 0;
  auto endLine = [&](int count) {
    if (perLine > 0 && count > perLine) {
      lines += (count + perLine - 1) / perLine;
      widest = std::max(widest, perLine);
    } else {
      lines += 1;
      widest = std::max(widest, count);
    }
  };
  int count = 0;
  for (unsigned char c : text) {
    if (c == '\n') {
      endLine(count);
      count = 0;
    } else if ((c & 0xC0) != 0x80) {  // not a continuation byte
      ++count;
    }
  }
  // The last line has no newline to end it; empty text thus counts as one line.
  endLine(count);
  return {static_cast<float>(widest) * step, static_cast<float>(lines) * static_cast<float>(fontSize) * lineSpacing};
}

}  // namespace engine
