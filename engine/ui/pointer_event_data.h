#pragma once
// What the event system knows about one pointer (a finger, or the mouse's left button)
// and passes to every pointer handler. The input module keeps one per pointer while it
// is down or hovering; the objects it names may be gone by a later frame.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/ui/raycast_result.h"

namespace engine {

struct PointerEventData {
  enum class InputButton { Left, Right, Middle };

  int pointerId = -1;  // the finger id of a touch; -1 for the mouse's left button
  InputButton button = InputButton::Left;
  Vector2 position;       // screen pixels
  Vector2 delta;          // since the last frame
  Vector2 pressPosition;  // where it went down

  RaycastResult pointerCurrentRaycast;  // front-most target under it now
  RaycastResult pointerPressRaycast;    // ... when it went down
  Ref<GameObject> pointerEnter;         // the object it is over
  std::vector<Ref<GameObject>> hovered; // that object and the ancestors it entered
  Ref<GameObject> pointerPress;         // the object that took the press
  Ref<GameObject> rawPointerPress;      // the object hit at the press, handler or not
  Ref<GameObject> pointerDrag;          // the object that takes drags of this press

  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  bool used = false;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

}  // namespace engine
