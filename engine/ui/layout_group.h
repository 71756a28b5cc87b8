#pragma once
// Places the active children of its object in a column (vertical) or a row, in child
// order; inactive children take no room. Children are anchored to the upper left and
// packed from the alignment's side, `spacing` apart, inside the padding.
//
// The interface lays a group out again only when something it depends on changed: the
// fields below, its rectangle's size, a child's size or place set through its
// RectTransform, a child switched on or off, added, removed, moved or reordered. A
// child moved through its Transform alone keeps that place until then (SetDirty puts
// it back at the next pass).
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const RectOffset&) const = default;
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
  // Places the children now; the interface does it when something changed.
  void ApplyLayout();
  // Has the next layout pass place the children again.
  void SetDirty() {
    if (!applying_) dirty_ = true;
  }
  // The room the children take as they are, padding and spacing included.
  Vector2 PreferredSize() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  friend class UiModule;
  struct Settings {
    RectOffset padding;
    float spacing;
    TextAnchor childAlignment;
    bool childControlWidth, childControlHeight;
    bool operator==(const Settings&) const = default;
  };
  Settings Current() const { return {padding, spacing, childAlignment, childControlWidth, childControlHeight}; }
  std::vector<RectTransform*> LaidOutChildren() const;
  void Arrange();

  bool vertical_;
  bool dirty_ = true;
  bool applying_ = false;  // its own writes to the children do not make it dirty
  Settings applied_{};
};

}  // namespace engine
