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
  // On a screen narrower than the reference (a tall phone), follow the width only, so a
  // layout made for the reference width still fits across; wider screens match as above.
  bool keepReferenceWidth = false;

  float ScaleFactorFor(Vector2 screenSize) const;
};

}  // namespace engine
