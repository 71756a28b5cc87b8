#pragma once
// Keeps its object (the player's character) in sight: each late step it asks the
// renderer to thin whatever stands between the camera and the object, so a character
// paying behind its tower, or walking behind a house or a tree, stays on screen.
#include "engine/core/component.h"

namespace haulhold {

class KeepInSight : public engine::Component {
 public:
  // The point kept in sight, above the object's feet.
  float height = 0.9f;
  // World units round the point across the view.
  float radius = 1.4f;
  // What stands within this depth of the point (the character's own stack) stays whole.
  float margin = 1.2f;

  void LateUpdate() override;
  void OnDisable() override;
};

}  // namespace haulhold
