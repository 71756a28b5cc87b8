/*
 * Measures a text by laying it out with the face for its style and returning the block's size.
 */
#include "engine/text/font_text_measurer.h"

#include "engine/text/text_layout.h"

namespace engine {

Vector2 FontTextMeasurer::Measure(std::string_view text, int fontSize, float lineSpacing, float wrapWidth,
                                  FontStyle style) const {
  const Font* font = fonts_.For(style);
  // Without a face, fixed advances still give a size.
  if (!font) return FixedAdvanceTextMeasurer().Measure(text, fontSize, lineSpacing, wrapWidth, style);
  TextLayout layout = LayOutText(*font, text, static_cast<float>(fontSize), lineSpacing, wrapWidth);
  return {layout.width, layout.height};
}

}  // namespace engine
