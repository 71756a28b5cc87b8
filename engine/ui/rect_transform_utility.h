#pragma once
// Screen points against rectangles. Screen-space canvases only: there world units are
// screen pixels, so a screen point is a line along z through the canvas.
#include "engine/math/vector2.h"

namespace engine {

class RectTransform;

struct RectTransformUtility {
  // The point of `rect`'s plane under `screenPoint`, in its local space; false when the
  // rectangle is not on a screen-space canvas or is seen edge-on.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& local);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};

}  // namespace engine
