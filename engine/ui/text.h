#pragma once
// A text label on a canvas. It is drawn inside its rectangle at its font size and
// alignment; the desktop backend shapes it, the scene's text measurer sizes it.
#include <string>

#include "engine/ui/font_style.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Shrinking the font to fit is not done: the game's labels keep their size.
  bool resizeTextForBestFit = false;

  // The width the text needs on one line per line break, and the height it needs at
  // this rectangle's width (when it wraps).
  float PreferredWidth() const;
  float PreferredHeight() const;
};

}  // namespace engine
