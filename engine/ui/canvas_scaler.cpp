#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float w = std::log(screen.x / referenceResolution.x);
  float h = std::log(screen.y / referenceResolution.y);
  return std::exp(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
