#pragma once
// One interface object under a screen point.
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace engine {

struct RaycastResult {
  Ref<GameObject> gameObject;  // the object of the graphic hit
  int sortingOrder = 0;        // of its canvas
  int depth = 0;               // draw order within the canvas (higher in front)
  Vector2 screenPosition;

  bool IsValid() const { return gameObject.Get() != nullptr; }
};

}  // namespace engine
