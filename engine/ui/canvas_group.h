#pragma once
// Fades and gates a whole subtree: its alpha multiplies into every graphic below (and
// nested groups multiply together); with blocksRaycasts off nothing below is hit by the
// pointer. Only enabled groups count.
#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Over the groups on this object and above it.
  static float GroupAlpha(const GameObject& object);
  static bool BlocksRaycasts(const GameObject& object);
  static bool IsInteractable(const GameObject& object);
};

}  // namespace engine
