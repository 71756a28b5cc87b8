#pragma once
// A resource item's outline ring, split into one coloured sector per fraction. The
// base ring sprite is the first child of the highlight's object; further sectors are
// copies of it beside it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class SpriteRenderer;
}

namespace haulhold {

class MultiHighlight : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> sprite;

  bool IsHidden() const;
  void Show();
  void Hide();
  // One equal sector per colour, in order, clockwise from the top; one colour is a
  // whole ring. Callers give at least one colour.
  void SetColors(const std::vector<engine::Color>& colors);
  // On the sprite's own material: "_Arc1" degrees left out, turned by "_Angle".
  void SetParameters(engine::SpriteRenderer& renderer, engine::Color color, float arc, float angle);
};

}  // namespace haulhold
