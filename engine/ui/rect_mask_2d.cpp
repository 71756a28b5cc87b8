/*
 * Ensures the mask's object has a rectangle when it wakes.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void RectMask2D::Awake() {
  RectTransform::Of(gameObject());
}

}  // namespace engine
