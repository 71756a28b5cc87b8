#pragma once
// Small numeric and presentation helpers shared across the game. No state.
#include <cstdint>
#include <string>

#include "engine/tween/ease.h"

namespace engine {
class Graphic;
class RectTransform;
class ScrollRect;
class SpriteRenderer;
}  // namespace engine

namespace haulhold {

class Utilities {
 public:
  // Where `currentValue` lies between `min` (0) and `max` (1); with `clamp` the value is
  // first limited to [min, max], with `inverse` the result is 1 − r.
  static float Normalize(float currentValue, float min, float max, bool inverse = false, bool clamp = false);
  // The value at fraction `currentValue` between `min` and `max` (note the order); not limited.
  static float Denormalize(float currentValue, float max, float min);
  // `inputValue` carried from the input range to the output range; with `clamp` the
  // result is limited to the output range.
  static float Remap(float inputValue, float rangeInputMin, float rangeInputMax, float rangeOutputMin,
                     float rangeOutputMax, bool clamp = false);
  // The amount in at most three leading digits and a magnitude letter ("999", "1.2k",
  // "12.3k", "123k", "1.23m", "2.5b", "1t"), truncated rather than rounded, with the
  // user's decimal separator. From 10^15 on the amount prints scaled without a letter.
  static std::string GetTranslatedValueWithAbreviation(uint64_t value);
  // The colour's alpha becomes `targetAlpha`; red, green and blue stay.
  static void ChangeAlpha(engine::SpriteRenderer& renderer, float targetAlpha);
  static void ChangeAlpha(engine::Graphic& graphic, float targetAlpha);
  // Scrolls the view over `duration` seconds of real time so that `target` (an item in
  // it) comes to the view's reference line; a snap that runs past either end of the
  // content stops where it is. Any earlier snap of this view is stopped first.
  static void SnapVerticallyAnimated(engine::ScrollRect& scrollRect, engine::RectTransform& target,
                                     float duration = 1, engine::Easing easing = engine::Easing());
};

}  // namespace haulhold
