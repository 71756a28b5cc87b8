#pragma once
// Sizes interface texts with real glyphs, the way the desktop renderer sets them.
#include "engine/text/font_family.h"
#include "engine/ui/text_measurer.h"

namespace engine {

class FontTextMeasurer : public TextMeasurer {
 public:
  explicit FontTextMeasurer(FontFamily fonts) : fonts_(std::move(fonts)) {}

  Vector2 Measure(std::string_view text, int fontSize, float lineSpacing, float wrapWidth,
                  FontStyle style) const override;
  const FontFamily& Fonts() const { return fonts_; }

 private:
  FontFamily fonts_;
};

}  // namespace engine
