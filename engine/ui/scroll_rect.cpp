/*
 * Scrolls by comparing the bounds of content and view, both in the view's local space. Drags,
 * normalized positions and the glide each work out a movement there, and Shift turns it into a new
 * anchored position for the content. CalculateOffset supplies the correction that brings the
 * content back to the view's edges. While dragging_ is set, LateUpdate measures the velocity from
 * the content's movement; afterwards it lets the content glide on with it.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void ScrollRect::Awake() { RectTransform::Of(gameObject()); }

RectTransform& ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return *v;
  return RectTransform::Of(gameObject());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  Rect r = viewRect().Rect();
  return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

// `content` must be set; callers test it first. Taking the extremes of all four corners gives an
// upright box even if the content is rotated or scaled against the view.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform& view = viewRect();
  view.PlaceFromTop();
  auto corners = content->WorldCorners();
  Bounds b;
  for (size_t i = 0; i < corners.size(); ++i) {
    Vector3 p = view.transform().InverseTransformPoint(corners[i]);
    if (i == 0) {
      b.min = b.max = {p.x, p.y};
    } else {
      b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
      b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
  }
  return b;
}

// With a view from 0 to 100 and content from -50 to 250, 200 is hidden and the position is 50 /
// 200 = 0.25. The result is not clamped, so content pulled past an edge can fall outside 0..1.
float ScrollRect::NormalizedPosition(int axis) const {
  if (!content.Get()) return 0;
  Bounds v = ViewBounds(), c = ContentBounds();
  float hidden = (Get(c.max, axis) - Get(c.min, axis)) - (Get(v.max, axis) - Get(v.min, axis));
  // Content as long as the view has nothing to divide by, so the answer is one end or the other.
  if (std::fabs(hidden) < 1e-4f) return Get(v.min, axis) > Get(c.min, axis) ? 1.0f : 0.0f;
  return (Get(v.min, axis) - Get(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
  if (!content.Get()) return;
  Bounds v = ViewBounds(), c = ContentBounds();
  float hidden = (Get(c.max, axis) - Get(c.min, axis)) - (Get(v.max, axis) - Get(v.min, axis));
  Vector2 delta;
  // In the same example a value of 0.5 wants the content's minimum at -100, which is a movement of
  // -50.
  At(delta, axis) = Get(v.min, axis) - value * hidden - Get(c.min, axis);
  // Allowed on an axis that does not scroll by dragging.
  Shift(delta);
  // Otherwise a running glide would carry the content away from the position just set.
  At(velocity_, axis) = 0;
}

float ScrollRect::VerticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
float ScrollRect::HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }

// Tests the content as if already moved by `delta` and returns what must be added to that; a zero
// delta checks the present place. With a view from 0 to 100, content that would lie at 20 to 320
// gives -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted || !content.Get()) return offset;
  Bounds v = ViewBounds(), c = ContentBounds();
  c.min += delta;
  c.max += delta;
  if (horizontal) {
    if (c.max.x - c.min.x <= v.max.x - v.min.x) {
      // Narrow content sits at the left.
      offset.x = v.min.x - c.min.x;
    } else if (c.min.x - v.min.x > 0.001f) {
      offset.x = v.min.x - c.min.x;
    } else if (v.max.x - c.max.x > 0.001f) {
      offset.x = v.max.x - c.max.x;
    }
  }
  if (vertical) {
    if (c.max.y - c.min.y <= v.max.y - v.min.y) {
      // Short content sits at the top.
      offset.y = v.max.y - c.max.y;
    } else if (v.max.y - c.max.y > 0.001f) {
      offset.y = v.max.y - c.max.y;
    } else if (c.min.y - v.min.y > 0.001f) {
      offset.y = v.min.y - c.min.y;
    }
  }
  // Below a thousandth of a unit the content is where it belongs.
  if (std::fabs(offset.x) <= 0.001f) offset.x = 0;
  if (std::fabs(offset.y) <= 0.001f) offset.y = 0;
  return offset;
}

// Drags and glides respect the axis switches here, while SetNormalizedPosition goes to Shift
// directly.
void ScrollRect::MoveContent(Vector2 delta) {
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Shift(delta);
}

void ScrollRect::Shift(Vector2 delta) {
  if (delta == Vector2{} || !content.Get()) return;
  // The movement is in view space but the anchored position is in the space of the content's
  // parent, so any scale or rotation between them has to be converted.
  Vector3 world = viewRect().transform().TransformVector({delta.x, delta.y, 0});
  Transform* parent = content->transform().Parent();
  Vector3 local = parent ? parent->InverseTransformVector(world) : world;
  content->SetAnchoredPosition(content->AnchoredPosition() + Vector2{local.x, local.y});
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  // Stops a running glide without waiting for OnBeginDrag.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !content.Get()) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, local)) return;
  // Both starting points are kept in view space, and dragging_ is set only once they are known, so
  // OnDrag can rely on them.
  pointerStart_ = local;
  contentStart_ = ContentBounds().min;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() ||
      !content.Get())
    return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, local)) return;
  // Measured from the start of the drag, so errors do not add up over frames. With a start of -50,
  // the pointer 30 further and the content now at -40, the movement left is 20.
  Vector2 move = contentStart_ + (local - pointerStart_) - ContentBounds().min;
  if (!horizontal) move.x = 0;
  if (!vertical) move.y = 0;
  // Unless movement is unrestricted, the drag stops at the edge. Disabled axes are zeroed first so
  // that the tested movement is the one made.
  move += CalculateOffset(move);
  MoveContent(move);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content.Get()) return;
  float dt = static_cast<float>(time().unscaledDeltaTime);
  // The velocity below divides by dt, so a frame without elapsed time must skip this.
  if (dt > 0) {
    if (!dragging_) {
      Vector2 offset = CalculateOffset({});
      if (offset != Vector2{} || velocity_ != Vector2{}) {
        Vector2 move;
        for (int axis = 0; axis < 2; ++axis) {
          float& v = At(velocity_, axis);
          if (inertia) {
            // The rate is the fraction of speed left after one second, whatever the frame rate:
            // 0.1 leaves about 0.32 after half a second. Such a decay never reaches zero, hence
            // the cut-off below one unit per second.
            v *= std::pow(decelerationRate, dt);
            if (std::fabs(v) < 1) v = 0;
            At(move, axis) = v * dt;
          } else {
            v = 0;
          }
        }
        // The correction is worked out for the glide's movement, so the two together end at the
        // edge. It also brings back content that is out of bounds with no velocity.
        if (movementType == MovementType::Clamped) move += CalculateOffset(move);
        MoveContent(move);
      }
    } else if (inertia) {
      Vector2 moved = (ContentBounds().min - previous_) / dt;
      // Blending evens out jerky pointer movement: at dt = 0.02 a frame's speed counts for a
      // fifth.
      velocity_ = Vector2::Lerp(velocity_, moved, dt * 10);
    }
  }
  // Recorded outside drags too, so a drag's first measurement does not span the time before it.
  previous_ = ContentBounds().min;
}

// Enabling it again resumes neither the old drag nor the glide.
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

}  // namespace engine
