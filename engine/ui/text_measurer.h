#pragma once
// How big a text is when drawn. The desktop backend measures with its font; headless
// runs use FixedAdvanceTextMeasurer, so layouts come out the same on every machine.
#include <string_view>

#include "engine/math/vector2.h"
#include "engine/ui/font_style.h"

namespace engine {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width and height of `text` at `fontSize` in `style`, lines `lineSpacing` line heights
  // apart, wrapped at `wrapWidth` (no wrapping when it is 0 or less).
  virtual Vector2 Measure(std::string_view text, int fontSize, float lineSpacing, float wrapWidth,
                          FontStyle style) const = 0;
};

// Every character (UTF-8 code point) advances `advance` font sizes; a line wraps at the
// last character that fits; a line is one font size high.
class FixedAdvanceTextMeasurer : public TextMeasurer {
 public:
  explicit FixedAdvanceTextMeasurer(float advance = 0.5f) : advance_(advance) {}
  Vector2 Measure(std::string_view text, int fontSize, float lineSpacing, float wrapWidth,
                  FontStyle style) const override;

 private:
  float advance_;
};

}  // namespace engine
