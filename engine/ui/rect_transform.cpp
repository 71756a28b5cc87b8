/*
 * Computes sizes on demand by walking up the parents, while positions live in the Transform.
 * reference_ remembers the point the local position was written against, so their difference is
 * the anchored position and survives a change of the parent. The setters all go through Apply,
 * which writes the Transform, re-places the rectangles below after a resize and notifies the
 * layout pass and the parent's group. The Place methods catch up with changes made elsewhere, and
 * readers of positions call them first.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_module.h"

namespace engine {

namespace {
Vector2 XY(Vector3 v) { return {v.x, v.y}; }
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* r = object.GetComponent<RectTransform>()) return *r;
  return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
  Transform* p = transform().Parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

// A nested or world-space canvas gives null here, and its rectangle is then sized by its parent
// like any other.
Canvas* RectTransform::ScreenCanvas() const {
  Canvas* c = GetComponent<Canvas>();
  return c && c->IsScreenSpace() && c->IsRootCanvas() ? c : nullptr;
}

// With the empty rectangle the anchors span nothing, so the size is the size delta alone.
engine::Rect RectTransform::ParentRectangle() const {
  RectTransform* p = ParentRect();
  return p ? p->Rect() : engine::Rect{};
}

engine::Rect RectTransform::Rect() const {
  if (Canvas* c = ScreenCanvas()) {
    // A 1920 x 1080 screen at factor 1.5 gives 1280 x 720, starting at (-640, -360).
    Vector2 size = c->ScreenSize() / c->ScaleFactor();
    return {-size.x / 2, -size.y / 2, size.x, size.y};
  }
  return SizedWithin(ParentRectangle());
}

engine::Rect RectTransform::RectWithin(const engine::Rect& parent) const {
  return ScreenCanvas() ? Rect() : SizedWithin(parent);
}

// In a parent 400 wide, anchors 0.25 to 0.75 and a size delta of 20 give 200 + 20 = 220; with the
// pivot at 0.5 the rectangle starts at x = -110.
engine::Rect RectTransform::SizedWithin(const engine::Rect& parent) const {
  Vector2 span = parent.size();
  Vector2 size{span.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               span.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point lies between the anchors at the pivot's fraction. In a parent from -200 to 200,
// anchors 0 and 1 with a pivot of 0.25 put it at x = -100.
Vector2 RectTransform::ReferencePointWithin(const engine::Rect& p) const {
  Vector2 f{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
            anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {p.x + p.width * f.x, p.y + p.height * f.y};
}

void RectTransform::Place() const {
  Transform& t = transform();
  int parentId = t.Parent() ? t.Parent()->gameObject().GetInstanceID() : 0;
  if (Canvas* c = ScreenCanvas()) {
    Vector2 screen = c->ScreenSize();
    float f = c->ScaleFactor();
    Vector3 scale{f, f, f};
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
    Vector3 centre{screen.x / 2, screen.y / 2, 0};
    // The centre is a world point, so a canvas under a moved or scaled parent has to convert it.
    Vector3 local = t.Parent() ? t.Parent()->InverseTransformPoint(centre) : centre;
    if (t.LocalPosition() != local) t.SetLocalPosition(local);
    // The reference equals the position just written, so the root's anchored position reads as
    // zero.
    reference_ = XY(local);
    placedParent_ = parentId;
    placed_ = true;
    return;
  }
  PlaceAt(ParentRectangle());
}

void RectTransform::PlaceWithin(const engine::Rect& parent) const {
  if (ScreenCanvas()) return Place();
  PlaceAt(parent);
}

void RectTransform::PlaceAt(const engine::Rect& parent) const {
  Transform& t = transform();
  int parentId = t.Parent() ? t.Parent()->gameObject().GetInstanceID() : 0;
  Vector2 ref = ReferencePointWithin(parent);
  // The stored reference only means something under the parent it was taken from. On first use or
  // after a re-parenting the local position is left alone and becomes the new starting point.
  bool same = placed_ && parentId == placedParent_;
  placed_ = true;
  placedParent_ = parentId;
  if (!same) {
    // New here: the position it has is its anchored position's starting point.
    reference_ = ref;
    return;
  }
  // Nothing moved the reference, so a position written through the Transform stays and counts as
  // the new anchored position.
  if (ref == reference_) return;
  Vector3 lp = t.LocalPosition();
  // If the reference goes from -100 to -150 while local x is -90, the anchored 10 is kept and x
  // becomes -140.
  Vector2 anchored = XY(lp) - reference_;
  reference_ = ref;
  t.SetLocalPosition({ref.x + anchored.x, ref.y + anchored.y, lp.z});
}

// The chain is gathered upwards and run backwards, so each ancestor is in place before the
// rectangles under it. Objects without a RectTransform are skipped, but the walk goes on past
// them.
void RectTransform::PlaceFromTop() const {
  std::vector<const RectTransform*> chain;
  for (Transform* t = &transform(); t; t = t->Parent())
    if (auto* r = t->gameObject().GetComponent<RectTransform>()) chain.push_back(r);
  for (size_t i = chain.size(); i-- > 0;) chain[i]->Place();
}

// Depth first with a stack of its own; pushing in reverse keeps child order, and a parent is
// placed before its children.
void RectTransform::PlaceChildren() const {
  std::vector<Transform*> stack(transform().Children().rbegin(), transform().Children().rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (auto* r = t->gameObject().GetComponent<RectTransform>()) r->Place();
    const auto& ch = t->Children();
    for (size_t i = ch.size(); i-- > 0;) stack.push_back(ch[i]);
  }
}

// Placing first takes in a resized or changed parent, so this getter may write the Transform.
Vector2 RectTransform::AnchoredPosition() const {
  Place();
  return XY(transform().LocalPosition()) - reference_;
}

void RectTransform::OnEnable() {
  QueueLayout();
  DirtyParentGroup();
}

void RectTransform::OnDisable() { DirtyParentGroup(); }

void RectTransform::QueueLayout() {
  // One entry per rectangle is enough. Without a UiModule the flag stays false, so a later call
  // can still queue it.
  if (layoutQueued_) return;
  if (auto* ui = scene().FindModule<UiModule>()) {
    layoutQueued_ = true;
    ui->queued_.emplace_back(this);
  }
}

void RectTransform::DirtyParentGroup() const {
  Transform* p = transform().Parent();
  if (!p) return;
  if (auto* g = p->gameObject().GetComponent<LayoutGroup>()) g->SetDirty();
}

// The caller must read `anchored` before the call, while the old anchors and pivot still hold,
// because this overwrites them. For a screen canvas's root that argument is ignored and Place
// centres it.
void RectTransform::Apply(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta, Vector2 anchored) {
  bool resized = anchorMin != anchorMin_ || anchorMax != anchorMax_ || pivot != pivot_ || sizeDelta != sizeDelta_;
  bool moved = false;
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  sizeDelta_ = sizeDelta;
  if (ScreenCanvas()) {
    Place();
  } else {
    Transform& t = transform();
    // Records the new reference and parent, so that the next PlaceAt does not take this rectangle
    // for a new one.
    reference_ = ReferencePoint();
    placedParent_ = t.Parent() ? t.Parent()->gameObject().GetInstanceID() : 0;
    placed_ = true;
    Vector3 lp = t.LocalPosition();
    Vector2 want = reference_ + anchored;
    // Writing an unchanged position would also dirty the parent's layout group for nothing.
    if (want != XY(lp)) {
      t.SetLocalPosition({want.x, want.y, lp.z});
      moved = true;
    }
  }
  // Children's reference points depend on this rectangle, and on the pivot too since it is the
  // local origin. A plain move carries them along through the Transform.
  if (resized) {
    PlaceChildren();
    // Its own and nested layout groups see the new size at the next pass.
    QueueLayout();
  }
  if (resized || moved) DirtyParentGroup();
}

// AnchoredPosition() is evaluated before Apply stores the new value, so in these four setters the
// anchored position is kept and the rectangle follows its new reference point.
void RectTransform::SetAnchorMin(Vector2 v) { Apply(v, anchorMax_, pivot_, sizeDelta_, AnchoredPosition()); }
void RectTransform::SetAnchorMax(Vector2 v) { Apply(anchorMin_, v, pivot_, sizeDelta_, AnchoredPosition()); }
void RectTransform::SetPivot(Vector2 v) { Apply(anchorMin_, anchorMax_, v, sizeDelta_, AnchoredPosition()); }
void RectTransform::SetSizeDelta(Vector2 v) { Apply(anchorMin_, anchorMax_, pivot_, v, AnchoredPosition()); }
void RectTransform::SetAnchoredPosition(Vector2 v) { Apply(anchorMin_, anchorMax_, pivot_, sizeDelta_, v); }

// Anchored x 10, size delta 100 and pivot 0.5 give an offset minimum of -40 and a maximum of 60.
Vector2 RectTransform::OffsetMin() const {
  Vector2 a = AnchoredPosition();
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::OffsetMax() const {
  Vector2 a = AnchoredPosition();
  return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

// The upper right corner stays put. Moving the minimum from -40 to -20 in that example shrinks the
// size delta to 80 and shifts the pivot by 10 to 20, so the maximum is still 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 d = v - OffsetMin();
  Vector2 a = AnchoredPosition();
  Apply(anchorMin_, anchorMax_, pivot_, sizeDelta_ - d, {a.x + d.x * (1 - pivot_.x), a.y + d.y * (1 - pivot_.y)});
}

// The mirror case: the lower left corner stays, so the pivot moves by its own fraction of the
// change.
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 d = v - OffsetMax();
  Vector2 a = AnchoredPosition();
  Apply(anchorMin_, anchorMax_, pivot_, sizeDelta_ + d, {a.x + d.x * pivot_.x, a.y + d.y * pivot_.y});
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
  // y grows upwards, so the top, like the right, is the edge at anchor 1.
  bool far = edge == Edge::Top || edge == Edge::Right;
  Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, a = AnchoredPosition();
  At(amin, axis) = At(amax, axis) = far ? 1.0f : 0.0f;
  At(sd, axis) = size;
  float p = Get(pivot_, axis);
  // The anchored position is the pivot's, not the edge's: from the top with inset 10, size 40 and
  // pivot 0.5 it is -10 - 20 = -30. The other axis keeps its values.
  At(a, axis) = far ? -inset - size * (1 - p) : inset + size * p;
  Apply(amin, amax, pivot_, sd, a);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = axis == Axis::Horizontal ? 0 : 1;
  Vector2 sd = sizeDelta_;
  float span = Get(ParentRectangle().size(), i);
  // The anchors already supply part of the size: 300 wanted in a parent 400 wide with anchors 0
  // and 1 needs a size delta of -100.
  At(sd, i) = size - span * (Get(anchorMax_, i) - Get(anchorMin_, i));
  Apply(anchorMin_, anchorMax_, pivot_, sd, AnchoredPosition());
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  // The corners go through every ancestor's Transform, so one not yet placed would shift them.
  PlaceFromTop();
  engine::Rect r = Rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

engine::Rect RectTransform::ScreenRect() const {
  Canvas* c = Canvas::Of(gameObject());
  if (!c || !c->RootCanvas()->IsScreenSpace()) return {};
  // A rotated rectangle yields the upright box around its corners, which is larger than itself.
  auto corners = WorldCorners();
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vector3& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
