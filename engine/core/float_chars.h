#pragma once
// std::to_chars and std::from_chars for floating point, where the C++ library lacks
// them (the web toolchain's libc++ 13 has them for integers only). Same contract:
// the shortest text that reads back to the same value (fixed or scientific, whichever
// is shorter, fixed on a tie), fixed notation with a number of decimals rounded from
// the exact binary value, and reading "[-]digits[.digits][e[+|-]digits]", "inf" or
// "nan" without looking at the locale. Where the library has them, these are them.
#include <charconv>

namespace engine {

std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals);
// On failure `value` is left as it was.
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

}  // namespace engine
