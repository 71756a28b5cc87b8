#pragma once
// Versions of meshes and textures come from one counter for the whole process, so no two
// of them ever show the same value: a backend that keeps its uploads by address and
// version is not fooled by a new mesh made where a freed one was.
#include <cstdint>

namespace engine {

uint64_t NextContentVersion();

}  // namespace engine
