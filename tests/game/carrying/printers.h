#pragma once
// Readable vectors in failure messages.
#include <ostream>

#include "engine/math/vector3.h"

namespace engine {
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace engine
