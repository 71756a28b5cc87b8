/*
 * Evaluates colour and alpha as two independent tracks, each with its own key times, and joins
 * them at the end. Both go through Blend, which needs the sorted order set up by the constructor.
 */
#include "engine/tween/gradient.h"

#include <algorithm>

namespace engine {

namespace {

// `get` reads a key's value, `mix` blends two of them, and `none` is the answer without keys.
// Alpha keys 1 at time 0 and 0 at time 1 give 0.75 at 0.25.
template <class Key, class Value, class Get, class Mix>
Value Blend(const std::vector<Key>& keys, float time, Value none, Get get, Mix mix) {
  if (keys.empty()) return none;
  if (time <= keys.front().time) return get(keys.front());
  if (time >= keys.back().time) return get(keys.back());
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  float span = b.time - a.time;
  float s = span > 0 ? (time - a.time) / span : 1;
  return mix(get(a), get(b), s);
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
  // Stable, so two keys at one time form a hard edge in the order given.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {
  SortByTime(colorKeys_);
  SortByTime(alphaKeys_);
}

Color Gradient::Evaluate(float time) const {
  Color rgb = Blend(
      colorKeys_, time, Color::white(), [](const GradientColorKey& k) { return k.color; },
      [](Color a, Color b, float s) { return Color::Lerp(a, b, s); });
  float alpha = Blend(
      alphaKeys_, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
      [](float a, float b, float s) { return a + (b - a) * s; });
  // Replaces whatever alpha the colour keys carried.
  return rgb.WithAlpha(alpha);
}

}  // namespace engine
