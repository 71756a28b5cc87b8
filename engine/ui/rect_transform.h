#pragma once
// The placement of an interface object in its parent's rectangle. Every interface
// object carries one.
//
// Anchors are fractions of the parent's rectangle, the pivot a fraction of this one.
// The anchored position is the pivot's offset from the anchors' reference point, the
// size delta what the rectangle adds to the span between the anchors. The object's
// Transform follows: its local x and y are written from these values, and a local
// position written through the Transform is read back as a new anchored position.
// Local z, rotation and scale stay the Transform's own. A rectangle takes the local
// position it finds when it is first used (and after a re-parenting).
//
// The root of a screen-space canvas is sized by the screen instead: its rectangle is
// the screen divided by the canvas scale factor, centred on the screen and scaled back
// up, so inside such a canvas world units are screen pixels.
#include <array>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  // The object's rectangle transform, added if it has none.
  static RectTransform& Of(GameObject& object);

  // It is the object's transform: a tween key, like the Transform, means the object.
  bool StandsForItsObject() const override { return true; }

  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  // The lower left and upper right corners relative to their anchors.
  Vector2 OffsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 OffsetMax() const;
  void SetOffsetMax(Vector2 v);
  // Both anchors of the edge's axis at that edge of the parent, `inset` from it, `size` long.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // The size along `axis`, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space; the pivot is at the origin.
  engine::Rect Rect() const;
  // Corners in world space: lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> WorldCorners() const;
  // The screen pixels covered (the bounds of the corners) on a screen-space canvas;
  // an empty rectangle elsewhere.
  engine::Rect ScreenRect() const;

  // The parent's rectangle transform; null at the top of an interface tree.
  RectTransform* ParentRect() const;
  // The canvas that sizes this rectangle from the screen, when this is its root.
  Canvas* ScreenCanvas() const;

  // Writes the Transform from the current values. Every change through this class does
  // it at once; Place catches up with what a rectangle cannot watch (a parent resized,
  // a re-parenting, a screen resize). The interface's layout pass does it for what
  // changed: a tree switched on, moved in the hierarchy, a new screen size.
  void Place() const;
  // Place() from the top of the interface tree down to this object.
  void PlaceFromTop() const;
  // Place() for every rectangle below this object.
  void PlaceChildren() const;
  // Rect() and Place() given the parent's rectangle (an empty one when the parent has no
  // RectTransform), for walks down a tree that have it at hand: each of the others
  // works out the parents' rectangles afresh, up to the top.
  engine::Rect RectWithin(const engine::Rect& parent) const;
  void PlaceWithin(const engine::Rect& parent) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiModule;
  // Tells the layout pass: this tree is to be laid out again, or the parent's layout
  // group is to place its children again.
  void QueueLayout();
  void DirtyParentGroup() const;

  Vector2 ReferencePoint() const { return ReferencePointWithin(ParentRectangle()); }
  Vector2 ReferencePointWithin(const engine::Rect& parent) const;
  // The two for a rectangle that is not a screen canvas's root.
  engine::Rect SizedWithin(const engine::Rect& parent) const;
  void PlaceAt(const engine::Rect& parent) const;
  engine::Rect ParentRectangle() const;
  void Apply(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta, Vector2 anchored);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  // The reference point the local position was last written against, and under which
  // parent: the anchored position is the local position minus that point.
  mutable Vector2 reference_;
  mutable int placedParent_ = 0;  // instance id of the parent object, 0 for none
  mutable bool placed_ = false;
  bool layoutQueued_ = false;  // waiting in the interface's layout pass
};

}  // namespace engine
