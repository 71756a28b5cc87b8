#pragma once
// Places the active children of its object in a column (vertical) or a row, in child
// order; inactive children take no room. Children are anchored to the upper left and
// packed from the alignment's side, `spacing` apart, inside the padding.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Off: a child keeps its size on that axis. On: across the column (or row) children
  // fill the padded rectangle; along it they share the padded length equally.
  bool childControlWidth = false;
  bool childControlHeight = false;

  bool IsVertical() const { return vertical_; }
  // Places the children now; the interface does it once per frame.
  void ApplyLayout();
  // The room the children take as they are, padding and spacing included.
  Vector2 PreferredSize() const;

  void Awake() override;

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  std::vector<RectTransform*> LaidOutChildren() const;

  bool vertical_;
};

}  // namespace engine
