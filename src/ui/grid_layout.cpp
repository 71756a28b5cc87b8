/*
 * Lays out active children as a centred grid and then sizes its own rectangle to hold them.
 * LateUpdate compares the number of active cells with placed_, which Arrange records, and arranges
 * again when they differ. A change that keeps the number, such as a new order or cell size, needs
 * a direct call to Arrange.
 */
#include "ui/grid_layout.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace haulhold {

namespace {
std::vector<engine::RectTransform*> Cells(engine::Transform& t) {
  std::vector<engine::RectTransform*> cells;
  for (engine::Transform* child : t.Children())
    if (child->gameObject().ActiveSelf())
      if (auto* rect = child->gameObject().GetComponent<engine::RectTransform>()) cells.push_back(rect);
  return cells;
}
}  // namespace

void GridLayout::LateUpdate() {
  // placed_ starts at -1, so the first pass arranges even an empty grid.
  if (static_cast<int>(Cells(transform()).size()) != placed_) Arrange();
}

void GridLayout::Arrange() {
  auto* own = gameObject().GetComponent<engine::RectTransform>();
  if (!own || columns <= 0) return;
  const std::vector<engine::RectTransform*> cells = Cells(transform());
  placed_ = static_cast<int>(cells.size());
  // Rounds up, so a partly filled row counts: 9 cells in 4 columns give (9 + 3) / 4 = 3 rows.
  const int rows = (placed_ + columns - 1) / columns;
  const float rowWidth = static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
  const float width = own->Rect().width;
  // The default row is 4 * 190 + 3 * 20 = 820 wide; in a width of 900 it starts at 40. A row too
  // wide for the rectangle starts at 0.
  const float left = std::max(0.0f, (width - rowWidth) / 2);
  for (int i = 0; i < placed_; ++i) {
    engine::RectTransform& cell = *cells[static_cast<size_t>(i)];
    const int row = i / columns, column = i % columns;
    cell.SetAnchorMin({0, 1});
    cell.SetAnchorMax({0, 1});
    cell.SetSizeDelta(cellSize);
    // The half cell aims at the cell's centre: with the defaults, column 1 lies at left + 285 + 20
    // and row 1 at -10 - 285 - 20 = -315.
    cell.SetAnchoredPosition({left + (static_cast<float>(column) + 0.5f) * cellSize.x + static_cast<float>(column) * spacing.x,
                              -padding - (static_cast<float>(row) + 0.5f) * cellSize.y - static_cast<float>(row) * spacing.y});
  }
  float height = 2 * padding + static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
  // Never shorter than the view it scrolls in: a scroll view clamps short content by
  // turns to its top and its bottom, and the list would jump.
  if (engine::RectTransform* parent = own->ParentRect()) height = std::max(height, parent->Rect().height);
  own->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

}  // namespace haulhold
