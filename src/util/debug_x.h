#pragma once
// Marker shapes drawn with the engine's debug lines (development views only).
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class Scene;
}

namespace haulhold {

class DebugX {
 public:
  // A star and diamond around `pos`: the three axes and the octahedron on their ends,
  // `scale` from the centre, kept `duration` seconds (0: this frame). The lines belong to
  // `scene`, whose debug line list the renderer draws.
  static void DrawPoint(engine::Scene& scene, engine::Vector3 pos, engine::Color col, float scale,
                        float duration = 0);
};

}  // namespace haulhold
