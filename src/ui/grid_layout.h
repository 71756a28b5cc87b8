#pragma once
// Places the active children of its rectangle in rows of `columns` cells, left to right
// and top down, in child order, and makes its own height fit them (the content of a
// scroll view grows with its items), never shorter than its parent (the view).
// Children hang from the rectangle's upper left corner; it places them again whenever
// the count of active children changes.
#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace haulhold {

class GridLayout : public engine::Component {
 public:
  int columns = 4;
  engine::Vector2 cellSize{190, 190};
  engine::Vector2 spacing{20, 20};
  // Room above the first row and below the last.
  float padding = 10;

  // Places the children now.
  void Arrange();
  // Before the scroll view's own late step looks at the content's size.
  int ExecutionOrder() const override { return -1; }
  void LateUpdate() override;

 private:
  int placed_ = -1;
};

}  // namespace haulhold
