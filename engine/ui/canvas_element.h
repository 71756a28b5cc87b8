#pragma once
// One graphic of a canvas as a backend draws it and the event system hits it: what,
// where, and what the canvas groups and masks above it make of it.
#include <array>

#include "engine/math/rect.h"
#include "engine/math/vector3.h"

namespace engine {

class Graphic;
class RectTransform;

struct CanvasElement {
  Graphic* graphic = nullptr;  // an Image or a Text; valid during this frame
  RectTransform* rect = nullptr;
  std::array<Vector3, 4> worldCorners{};  // lower left, upper left, upper right, lower right
  Rect screenRect;                        // pixels covered, on screen-space canvases
  float alpha = 1;                        // product of the canvas groups above (colour not included)
  bool blocksRaycasts = true;             // every canvas group above lets raycasts through
  bool clipped = false;                   // a mask above: keep drawing and hits inside clipRect
  Rect clipRect;                          // screen pixels
  int depth = 0;                          // draw order within the canvas, back to front
};

}  // namespace engine
