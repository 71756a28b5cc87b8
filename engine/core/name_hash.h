#pragma once
// The id of a name (a shader property, an animator parameter): FNV-1a over its bytes,
// the same in every run and on every platform, so data and shaders can compute it too.
#include <cstdint>
#include <string_view>

namespace engine {

constexpr int NameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

}  // namespace engine
