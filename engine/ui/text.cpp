/*
 * Asks the scene's text measurer for a label's size; a wrap width of 0 turns wrapping off, as for
 * the width and for labels that overflow sideways.
 */
#include "engine/ui/text.h"

#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"

namespace engine {

float Text::PreferredWidth() const {
  return scene().Module<UiModule>().textMeasurer().Measure(text, fontSize, lineSpacing, 0, fontStyle).x;
}

float Text::PreferredHeight() const {
  float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform().Rect().width : 0;
  return scene().Module<UiModule>().textMeasurer().Measure(text, fontSize, lineSpacing, wrap, fontStyle).y;
}

}  // namespace engine
