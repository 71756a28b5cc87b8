/*
 * Converts floating-point numbers to and from text through one interface, with results in the
 * style of <charconv>. With libstdc++ each function forwards to the standard one. Otherwise
 * writing searches for the shortest digits that read back exactly, lays them out and copies them
 * through Put, while reading first measures the number's extent and then parses just that part.
 */
#include "engine/core/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// libstdc++ has had them since GCC 11.
#if defined(__GLIBCXX__)
#define HH_STD_FLOAT_CHARS 1
#endif

namespace engine {

#ifdef HH_STD_FLOAT_CHARS

std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals) {
  return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

#else

// printf and strtod stand in: the web's C library has only the "C" locale, so they
// write and read a point whatever the page's language.
namespace {

std::to_chars_result Put(char* first, char* last, const std::string& text) {
  // Checked before copying, so text that does not fit leaves the buffer untouched. No terminating
  // null is written.
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// The fewest significant digits that read back to `value`, as digits and the
// exponent of the first one.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
  char buf[64];
  // 9 significant digits identify any float and 17 any double, so the last pass needs no match to
  // be accepted.
  const int most = sizeof(T) == 4 ? 9 : 17;
  for (int precision = 1; precision <= most; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
    // A float is read back with strtof, because going through double could round twice and
    // misjudge the match.
    T back = sizeof(T) == 4 ? static_cast<T>(std::strtof(buf, nullptr)) : static_cast<T>(std::strtod(buf, nullptr));
    if (back == value || precision == most) break;
  }
  // buf is "d.ddde±XX" (the sign of the value already dropped by the caller).
  const char* e = std::strchr(buf, 'e');
  // Stopping at the first match leaves no trailing zeros: 1500 ends at "1.5e+03", giving digits
  // "15" and exponent 3.
  digits.clear();
  for (const char* p = buf; p < e; ++p)
    if (*p != '.') digits += *p;
  exponent = std::atoi(e + 1);
}

template <class T>
std::to_chars_result Shortest(char* first, char* last, T value) {
  if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan");
  // signbit also catches negative zero, which a comparison with 0 would miss; it is written "-0".
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return Put(first, last, sign + "inf");
  if (value == 0) return Put(first, last, sign + "0");
  std::string digits;
  int exponent = 0;
  ShortestDigits(std::fabs(value), digits, exponent);
  const int n = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (n > 1) scientific += "." + digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += e;

  std::string fixed;
  // The exponent places the point: "15" with exponent 3 gains two zeros for 1500, "125" with 1
  // splits into 12.5, and "15" with -4 gets three zeros after the point for 0.00015.
  if (exponent >= n - 1) {
    fixed = digits + std::string(static_cast<size_t>(exponent - (n - 1)), '0');
  } else if (exponent >= 0) {
    fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
  } else {
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  // A tie goes to fixed: 10000 and 1e+04 both take five characters, so 10000 is written, but
  // 100000 becomes 1e+05.
  return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

// The length of the number at the start of [first, last) in from_chars' general
// format; 0 when there is none.
size_t NumberLength(const char* first, const char* last) {
  const char* p = first;
  // Only a minus is accepted: a leading plus or space gives length 0, though strtod would take
  // either.
  if (p < last && *p == '-') ++p;
  auto word = [&](const char* w) {
    size_t len = std::strlen(w);
    if (static_cast<size_t>(last - p) < len) return false;
    for (size_t i = 0; i < len; ++i)
      if ((p[i] | 0x20) != w[i]) return false;
    return true;
  };
  // The longer word is tried first, or "infinity" would stop after "inf".
  if (word("infinity")) return static_cast<size_t>(p + 8 - first);
  if (word("inf") || word("nan")) return static_cast<size_t>(p + 3 - first);
  const char* digitsStart = p;
  while (p < last && *p >= '0' && *p <= '9') ++p;
  bool any = p > digitsStart;
  if (p < last && *p == '.') {
    const char* fraction = ++p;
    while (p < last && *p >= '0' && *p <= '9') ++p;
    any = any || p > fraction;
  }
  // A digit on either side of the point is enough: "5." and ".5" pass, "." does not.
  if (!any) return 0;
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    const char* expStart = q;
    while (q < last && *q >= '0' && *q <= '9') ++q;
    // The exponent counts only if it has digits, so "2e+" is read as 2 with the rest left over.
    if (q > expStart) p = q;
  }
  return static_cast<size_t>(p - first);
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
  const size_t length = NumberLength(first, last);
  if (length == 0) return {first, std::errc::invalid_argument};
  // The copy supplies the null strtod needs and keeps it from reading further than measured:
  // "0x10" yields 0 and stops at the x.
  const std::string text(first, length);
  // The C functions set errno on a range error but do not clear it, so an old value would look
  // like a failure.
  errno = 0;
  char* end = nullptr;
  T read = sizeof(T) == 4 ? static_cast<T>(std::strtof(text.c_str(), &end))
                          : static_cast<T>(std::strtod(text.c_str(), &end));
  // On a range error value keeps its old contents, while the returned pointer still moves past the
  // number.
  if (errno == ERANGE) return {first + length, std::errc::result_out_of_range};
  value = read;
  return {first + length, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) { return Shortest(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return Shortest(first, last, value); }

std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals) {
  char buf[512];
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  // snprintf returns the full length even when it cuts the text, so this rejects truncated output.
  // The largest doubles have 309 digits before the point, which leaves room for 200 decimals.
  if (n < 0 || n >= static_cast<int>(sizeof buf)) return {last, std::errc::value_too_large};
  return Put(first, last, std::string(buf, static_cast<size_t>(n)));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Read(first, last, value);
}

#endif

}  // namespace engine
