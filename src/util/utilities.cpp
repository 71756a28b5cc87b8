/*
 * Stateless helpers for range arithmetic, short texts for large amounts, alpha changes and an
 * animated scroll. For an amount, the digit count picks a power of ten, the value is divided by
 * it, and the size of the quotient decides how many decimals are kept. Normalize and Remap divide
 * by the width of the input range, so its two ends must differ. The scroll only sets up a sequence
 * in the scene's tween module, which then moves the content.
 */
#include "util/utilities.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/culture.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_tweens.h"

namespace haulhold {

float Utilities::Normalize(float currentValue, float min, float max, bool inverse, bool clamp) {
  float v = currentValue;
  if (clamp) {
    if (v > max) {
      v = max;
    } else if (v < min) {
      v = min;
    }
  }
  float r = (v - min) / (max - min);
  return inverse ? 1 - r : r;
}

float Utilities::Denormalize(float currentValue, float max, float min) { return (max - min) * currentValue + min; }

// The limits are tested as lower, then upper, so clamping needs rangeOutputMin ≤ rangeOutputMax.
// Carrying 5 from 0–10 to 100–200 gives 0.5 × 100 + 100 = 150.
float Utilities::Remap(float inputValue, float rangeInputMin, float rangeInputMax, float rangeOutputMin,
                       float rangeOutputMax, bool clamp) {
  float a = (inputValue - rangeInputMin) / (rangeInputMax - rangeInputMin) * (rangeOutputMax - rangeOutputMin) +
            rangeOutputMin;
  if (!clamp) return a;
  if (a < rangeOutputMin) return rangeOutputMin;
  if (a > rangeOutputMax) return rangeOutputMax;
  return a;
}

namespace {

// Zero yields no digits, so the caller answers "0" before it gets here.
int DecimalDigits(uint64_t value) {
  int d = 0;
  for (; value > 0; value /= 10) ++d;
  return d;
}

const char* MagnitudeLetter(int exponent) {
  switch (exponent) {
    case 3: return "k";
    case 6: return "m";
    case 9: return "b";
    case 12: return "t";
    default: return "";
  }
}

// q (at least 1) rounded to 15 significant digits, as the shown amount would be in a
// decimal type, then cut (not rounded) to `decimals` places without trailing zeros.
std::string TruncatedDecimal(double q, int decimals, const std::string& separator) {
  char buffer[40];
  // 1150 / 1000 is held as a double slightly below 1.15. Printing 15 significant digits restores
  // 1.15 before the cut, which would otherwise leave 1.14.
  std::snprintf(buffer, sizeof buffer, "%.14e", q);
  std::string digits;
  int exponent = 0;
  for (const char* p = buffer; *p; ++p) {
    if (*p == 'e') {
      exponent = std::atoi(p + 1);
      break;
    }
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  // Scientific form has one digit before the point, so 12.345 has exponent 1 and two whole digits;
  // with one decimal the text is 12.3.
  size_t whole = static_cast<size_t>(exponent + 1);
  while (digits.size() < whole + static_cast<size_t>(decimals)) digits += '0';
  std::string text = digits.substr(0, whole);
  std::string fraction = digits.substr(whole, static_cast<size_t>(decimals));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += separator + fraction;
  return text;
}

}  // namespace

std::string Utilities::GetTranslatedValueWithAbreviation(uint64_t value) {
  if (value == 0) return "0";
  int d = DecimalDigits(value);
  // The largest multiple of 3 below the digit count: 5 and 6 digits give 3, 7 digits give 6.
  int b = d % 3 != 0 ? d - d % 3 : d - 3;
  double q = static_cast<double>(value) / std::pow(10.0, b);
  double whole = std::floor(q);
  int leading = whole < 10 ? 1 : (whole < 100 ? 2 : 3);
  std::string number;
  if (leading == 3) {
    number = std::to_string(static_cast<uint64_t>(whole));
  } else {
    number = TruncatedDecimal(q, leading == 1 ? 2 : 1, engine::Culture::DecimalSeparator());
  }
  return number + MagnitudeLetter(b);
}

void Utilities::ChangeAlpha(engine::SpriteRenderer& renderer, float targetAlpha) {
  renderer.SetColor(renderer.Color().WithAlpha(targetAlpha));
}

void Utilities::ChangeAlpha(engine::Graphic& graphic, float targetAlpha) {
  graphic.color = graphic.color.WithAlpha(targetAlpha);
}

void Utilities::SnapVerticallyAnimated(engine::ScrollRect& scrollRect, engine::RectTransform& target,
                                       float duration, engine::Easing easing) {
  engine::RectTransform* content = scrollRect.content.Get();
  if (!content) return;
  engine::Transform& view = scrollRect.transform();
  // Both heights are taken in the view's own space so that they can be subtracted: content at 0
  // and target at −150 ask for an anchored y of 150.
  float contentY = view.InverseTransformPoint(content->transform().Position()).y;
  float targetY = view.InverseTransformPoint(target.transform().Position()).y;

  engine::Tweens& tweens = scrollRect.scene().Module<engine::Tweens>();
  // Has to precede SetId below, since the new sequence takes the same id and would be stopped too.
  tweens.Kill(&scrollRect);
  engine::ScrollRect* scroll = &scrollRect;
  engine::Sequence snap = tweens.CreateSequence();
  snap.SetId(&scrollRect).SetRealTime();
  snap.Append(engine::MoveAnchoredY(tweens, *content, contentY - targetY, duration).SetEase(easing));
  // Past either end the snap gives up and leaves the content where it is.
  snap.OnUpdate([scroll, &tweens] {
    // The callback holds a bare pointer to the view, which must therefore outlive the sequence.
    float position = scroll->VerticalNormalizedPosition();
    if (position < 0 || position > 1) tweens.Kill(scroll);
  });
}

}  // namespace haulhold
