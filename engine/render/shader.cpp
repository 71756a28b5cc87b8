/*
 * Gives a property name its id by hashing the name.
 */
#include "engine/render/shader.h"

#include "engine/core/name_hash.h"

#include <cstdint>

namespace engine {

int Shader::PropertyToID(std::string_view name) {
  return NameHash(name);
}

}  // namespace engine
