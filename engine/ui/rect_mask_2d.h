#pragma once
// Clips what is drawn below it, and what the pointer can hit there, to its rectangle
// (the viewport of a scroll view).
#include "engine/core/component.h"

namespace engine {

class RectMask2D : public Component {
 public:
  void Awake() override;
};

}  // namespace engine
