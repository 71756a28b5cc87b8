/*
 * Turns numbers into invariant text for the placeholders of Format. A style starting with F, or N
 * for floating values, selects fixed decimals; otherwise the shortest digits that read back are
 * used. Integers take the floating path just for an F style.
 */
#include "engine/core/format.h"

#include <charconv>
#include <cmath>

#include "engine/core/float_chars.h"

namespace engine {
namespace detail {

namespace {

// A bare letter, a failed parse or a count outside 0 to 15 gives the fallback: "F3" yields 3,
// while "F" and "F20" yield the fallback.
int DecimalsOf(std::string_view style, int fallback) {
  if (style.size() <= 1) return fallback;
  int n = 0;
  auto [ptr, ec] = std::from_chars(style.data() + 1, style.data() + style.size(), n);
  return (ec == std::errc() && n >= 0 && n <= 15) ? n : fallback;
}

std::string Shortest(double v, bool isSingle) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Narrowing back to float matters: 0.1f widened to double would print as 0.10000000149011612
  // instead of 0.1.
  std::to_chars_result r = isSingle ? ToChars(buf, buf + sizeof buf, static_cast<float>(v))
                                    : ToChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string FormatFloat(double v, bool isSingle, std::string_view style) {
  if (!style.empty() && (style[0] == 'F' || style[0] == 'f' || style[0] == 'N' || style[0] == 'n') &&
      std::isfinite(v)) {
    // to_chars, unlike printf, ignores the C locale; it rounds the exact binary value
    // (ties to even), as printf does in the C locale.
    char buf[512];
    // The largest double has 309 integer digits, so with sign, point and 15 decimals the text
    // needs at most 326 characters.
    std::to_chars_result r = ToCharsFixed(buf, buf + sizeof buf, v, DecimalsOf(style, 2));
    return std::string(buf, r.ptr);
  }
  return Shortest(v, isSingle);
}

std::string FormatInteger(long long v, std::string_view style) {
  if (!style.empty() && (style[0] == 'F' || style[0] == 'f')) return FormatFloat(static_cast<double>(v), false, style);
  return std::to_string(v);
}

std::string FormatUnsigned(unsigned long long v, std::string_view style) {
  if (!style.empty() && (style[0] == 'F' || style[0] == 'f')) return FormatFloat(static_cast<double>(v), false, style);
  return std::to_string(v);
}

}  // namespace detail

std::string ToInvariant(float v) { return detail::FormatFloat(v, true, {}); }
std::string ToInvariant(double v) { return detail::FormatFloat(v, false, {}); }

}  // namespace engine
