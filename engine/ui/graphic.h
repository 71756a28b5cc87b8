#pragma once
// Something a canvas draws: an image or a text. Its colour is multiplied by the canvas
// groups above it when drawn; with raycastTarget it is what the pointer hits.
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform& rectTransform() const;
  Canvas* canvas() const;
  // Whether a screen point falls inside this graphic's rectangle (screen-space canvases).
  virtual bool Raycast(Vector2 screenPoint) const;

  void Awake() override;
};

}  // namespace engine
