#include "engine/core/culture.h"

#include <locale>

namespace engine::Culture {

namespace {

std::string UserDecimalSeparator() {
  try {
    std::locale user("");
    char point = std::use_facet<std::numpunct<char>>(user).decimal_point();
    // A separator that takes more than one byte does not survive this interface.
    if (static_cast<unsigned char>(point) >= 0x80 || point == '\0') return ".";
    return std::string(1, point);
  } catch (...) {
    return ".";  // the environment names a locale this machine does not have
  }
}

// Process-wide, like the log: it describes the user, not a scene.
std::string& Current() {
  static std::string separator;
  return separator;
}

}  // namespace

const std::string& DecimalSeparator() {
  std::string& s = Current();
  if (s.empty()) s = UserDecimalSeparator();
  return s;
}

void SetDecimalSeparator(std::string separator) { Current() = std::move(separator); }

}  // namespace engine::Culture
