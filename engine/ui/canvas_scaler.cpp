#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float w = std::log(screen.x / referenceResolution.x);
  float h = std::log(screen.y / referenceResolution.y);
  float match = Mathf::Clamp01(matchWidthOrHeight);
  // Narrower than the reference: the width's ratio is the smaller, and following it alone
  // meets the blend at the reference's own aspect, so nothing jumps while resizing.
  if (keepReferenceWidth && w < h) match = 0;
  return std::exp(Mathf::LerpUnclamped(w, h, match));
}

}  // namespace engine
