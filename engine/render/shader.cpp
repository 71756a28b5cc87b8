#include "engine/render/shader.h"

#include <cstdint>

namespace engine {

int Shader::PropertyToID(std::string_view name) {
  // FNV-1a over the bytes of the name.
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

}  // namespace engine
