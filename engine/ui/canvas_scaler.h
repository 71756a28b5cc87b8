#pragma once
// Scales a screen-space canvas with the screen: the canvas is laid out for the reference
// resolution and the factor blends the width and height ratios (in log space, so a
// screen twice as wide and half as high keeps the factor at 1 when both count equally).
#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  // 0 follows the width only, 1 the height only.
  float matchWidthOrHeight = 0.5f;

  float ScaleFactorFor(Vector2 screenSize) const;
};

}  // namespace engine
