/*
 * Writes amounts into text labels, either at once or as a count that runs over several frames. An
 * animated update goes label by label: an active one gets a routine that reads its starting number
 * back from the label's own text, an inactive one gets the final number straight away.
 * textAnimations_ ties a label's instance ID to its routine, so a new count on a label first stops
 * the old one, and a routine that ends by itself removes its own entry.
 */
#include "ui/currency_view_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace haulhold {

namespace {
bool StartsWithPlus(const std::string& text) { return !text.empty() && text[0] == '+'; }

std::string Written(uint64_t value, bool plus) { return (plus ? "+" : "") + std::to_string(value); }
}  // namespace

uint64_t CountValue(uint64_t start, uint64_t target, double t) {
  // Both ends are returned as integers, so no floating-point step can alter them.
  if (t >= 1) return target;
  if (t <= 0) return start;
  // The way as a magnitude and a direction, so counting down never wraps; extended
  // precision holds every 64-bit amount, so the shown value is rounded, half to even,
  // as a real number and stays between the two ends.
  const bool up = target >= start;
  // From 100 down to 0 at t = 0.25 the distance is 100 and the part moved 25, so 75 is shown. From
  // 0 up to 5 at t = 0.5, the 2.5 becomes 2.
  const long double distance = static_cast<long double>(up ? target - start : start - target);
  const long double moved = distance * static_cast<long double>(t);
  const long double shown = up ? static_cast<long double>(start) + moved : static_cast<long double>(start) - moved;
  const long double lo = static_cast<long double>(up ? start : target);
  const long double hi = static_cast<long double>(up ? target : start);
  const long double rounded = std::clamp(std::nearbyintl(shown), lo, hi);
  // An end is returned as its own integer, not cast back: a rounded value beyond the range of
  // uint64_t would make the cast undefined.
  if (rounded >= hi) return up ? target : start;
  if (rounded <= lo) return up ? start : target;
  return static_cast<uint64_t>(rounded);
}

uint64_t CurrencyViewController::ParseAmount(const std::string& text) {
  size_t i = StartsWithPlus(text) ? 1 : 0;
  if (i >= text.size()) return 0;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // One other character voids the whole text: "12a" gives 0, not 12.
    if (c < '0' || c > '9') return 0;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, because the product would wrap. After 1844674407370955161 a digit
    // 5 still gives UINT64_MAX, while a 6 makes the whole text count as 0.
    if (value > (UINT64_MAX - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  return value;
}

void CurrencyViewController::SetAll(const std::vector<engine::Ref<engine::Text>>& texts, uint64_t value) {
  for (const auto& text : texts)
    if (text) text->text = std::to_string(value);
}

void CurrencyViewController::UpdateCurrencyAmount(uint64_t value) { SetAll(goldAmountTexts, value); }
void CurrencyViewController::UpdateGemsAmount(uint64_t value) { SetAll(gemsAmountTexts, value); }

void CurrencyViewController::AnimateAll(const std::vector<engine::Ref<engine::Text>>& texts, uint64_t value,
                                        float duration) {
  for (const auto& text : texts) {
    if (!text) continue;
    if (text->IsActiveAndEnabled()) {
      StartTextAnimation(*text, value, duration);
    } else {
      text->text = std::to_string(value);
    }
  }
}

void CurrencyViewController::UpdateCurrencyAmountAnimated(uint64_t value) {
  UpdateCurrencyAmountAnimated(value, textAnimationTime);
}
void CurrencyViewController::UpdateCurrencyAmountAnimated(uint64_t value, float duration) {
  AnimateAll(goldAmountTexts, value, duration);
}
void CurrencyViewController::UpdateGemsAmountAnimated(uint64_t value) {
  UpdateGemsAmountAnimated(value, textAnimationTime);
}
void CurrencyViewController::UpdateGemsAmountAnimated(uint64_t value, float duration) {
  AnimateAll(gemsAmountTexts, value, duration);
}

void CurrencyViewController::StartTextAnimation(engine::Text& text, uint64_t value, float duration) {
  const int id = text.GetInstanceID();
  // Two routines on one label would overwrite each other's text. The new count goes on from
  // whatever number the stopped one last wrote.
  StopTextAnimation(id);
  engine::RoutineHandle handle = StartRoutine(TextAnimation(&text, value, duration));
  if (handle) textAnimations_[id] = handle;
}

void CurrencyViewController::StopTextAnimation(int id) {
  auto found = textAnimations_.find(id);
  if (found == textAnimations_.end()) return;
  StopRoutine(found->second);
  textAnimations_.erase(found);
}

bool CurrencyViewController::IsCounting(int id) const {
  auto found = textAnimations_.find(id);
  return found != textAnimations_.end() && found->second.IsRunning();
}

engine::Routine CurrencyViewController::TextAnimation(engine::Ref<engine::Text> text, uint64_t value, float duration) {
  // Taken before the loop, so that the erase at the end does not need the label, which may be gone
  // by then.
  const int id = text ? text->GetInstanceID() : 0;
  const bool plus = text && StartsWithPlus(text->text);
  const uint64_t start = text ? ParseAmount(text->text) : value;
  double elapsed = 0;
  // The time is tested before this frame's step is added, so the pass that crosses the duration
  // still writes the exact target: with duration 1, 0.98 + 0.04 is clamped to t = 1. A duration of
  // 0 writes the target in the first pass.
  while (text && elapsed <= duration) {
    if (!text->IsActiveAndEnabled()) {
      text->text = Written(value, plus);
      break;
    }
    elapsed += time().deltaTime;
    const double t = duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 1.0;
    text->text = Written(CountValue(start, value, t), plus);
    co_await engine::NextFrame();
  }
  textAnimations_.erase(id);
}

std::shared_ptr<const engine::Sprite> CurrencyViewController::GetSprite(Price::Currency::Type curencyType) const {
  const auto index = static_cast<size_t>(curencyType);
  return index < currencySprites.size() ? currencySprites[index] : nullptr;
}

void CurrencyViewController::AnimateCoinIcon(engine::RectTransform& icon) {
  // One handle serves whichever icon is passed in, so a pop playing on one icon also holds off a
  // pop on another.
  if (continueMenuCoinIcon_.IsActive() && continueMenuCoinIcon_.IsPlaying()) return;
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(&icon);
  icon.transform().SetLocalScale(engine::Vector3::one());
  continueMenuCoinIcon_ = tweens.CreateSequence()
                              .Append(tweens.Scale(icon.transform(), 1.5f, 0.1f))
                              .Append(tweens.Scale(icon.transform(), 1.0f, 0.2f))
                              .SetId(&icon);
}

}  // namespace haulhold
