#pragma once
// The game's shipped data files, from the source tree the tests were built from.
#include <cstdlib>
#include <filesystem>

namespace hh_test {

inline std::filesystem::path Assets() {
  const char* source = std::getenv("HH_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : ".") / "assets";
}

}  // namespace hh_test
