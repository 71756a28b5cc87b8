/*
 * Finds where a canvas stands among its parents and flattens its object tree into a draw list.
 * CollectElements seeds the fade and raycast state from the groups above, then Walk goes down the
 * tree, placing each rectangle before its children and handing group and mask state on by value,
 * so siblings do not affect each other. One shared depth counter numbers the graphics as they are
 * appended. Enabling and disabling adds the canvas to the UiModule and removes it.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"

namespace engine {

bool Canvas::IsRootCanvas() const {
  for (Transform* t = transform().Parent(); t; t = t->Parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// The climb goes on past the nearest canvas, so the last one found is the topmost; with none
// above, the canvas returns itself.
Canvas* Canvas::RootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform().Parent(); t; t = t->Parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::ScaleFactor() const {
  if (!IsRootCanvas()) return RootCanvas()->ScaleFactor();
  if (!IsScreenSpace()) return 1;
  auto* scaler = GetComponent<CanvasScaler>();
  return scaler && scaler->Enabled() ? scaler->ScaleFactorFor(ScreenSize()) : 1;
}

Vector2 Canvas::ScreenSize() const {
  const Screen& s = scene().screen();
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

Canvas::Placement Canvas::CurrentPlacement() const {
  Placement p;
  p.mode = renderMode;
  // Nested and world-space canvases keep the default screen and scale, so resizing the screen does
  // not make their placement compare as changed.
  if (!IsScreenSpace() || !IsRootCanvas()) return p;
  p.screenRoot = true;
  p.screen = ScreenSize();
  p.scale = ScaleFactor();
  return p;
}

Canvas* Canvas::Of(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() { scene().Module<UiModule>().Add(*this); }

void Canvas::OnDisable() {
  if (auto* m = scene().FindModule<UiModule>()) m->Remove(*this);
}

namespace {

struct Inherited {
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not meet get zero size instead of a negative one: x ranges 0..10 and 20..30
  // yield x0 = 20, x1 = 10, width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Bounds(const std::array<Vector3, 4>& c) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Corners of rectangle `r` of a transform that is already placed.
std::array<Vector3, 4> Corners(const RectTransform& rt, const Rect& r) {
  const Transform& t = rt.transform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

// Top down, each rectangle worked out from its parent's (`parent`, null at the top).
void Walk(const GameObject& o, const Rect* parent, Inherited in, bool screenSpace, int& depth,
          std::vector<CanvasElement>& out) {
  if (!o.ActiveInHierarchy()) return;
  RectTransform* rt = o.GetComponent<RectTransform>();
  // Without a RectTransform this stays a default Rect, and the children are still placed within
  // it.
  Rect own;
  if (rt && parent) {
    rt->PlaceWithin(*parent);
    own = rt->RectWithin(*parent);
  } else if (rt) {
    rt->Place();
    own = rt->Rect();
  }
  // Runs before the graphics are collected, so a group also fades graphics on its own object; two
  // groups at 0.5 leave 0.25.
  for (const auto& c : o.Components())
    if (auto* g = ComponentCast<CanvasGroup>(c.get()); g && g->Enabled()) {
      in.alpha *= g->alpha;
      in.blocks = in.blocks && g->blocksRaycasts;
    }
  std::array<Vector3, 4> corners{};
  if (rt) corners = Corners(*rt, own);
  for (const auto& c : o.Components()) {
    auto* g = ComponentCast<Graphic>(c.get());
    if (!g || !g->Enabled() || !rt) continue;
    CanvasElement e;
    e.graphic = g;
    e.rect = rt;
    e.worldCorners = corners;
    if (screenSpace) e.screenRect = Bounds(corners);
    e.alpha = in.alpha;
    e.blocksRaycasts = in.blocks;
    e.clipped = in.clipped;
    e.clipRect = in.clip;
    e.depth = depth++;
    out.push_back(e);
  }
  // Comes after this object's graphics, so a mask clips its descendants but not itself; a rotated
  // mask clips to its bounding box.
  if (auto* m = o.GetComponent<RectMask2D>(); m && m->Enabled() && rt && screenSpace) {
    Rect r = Bounds(corners);
    in.clip = in.clipped ? Intersect(in.clip, r) : r;
    in.clipped = true;
  }
  for (const Transform* child : o.transform().Children())
    Walk(child->gameObject(), &own, in, screenSpace, depth, out);
}

}  // namespace

void Canvas::CollectElements(std::vector<CanvasElement>& out) const {
  out.clear();
  int depth = 0;
  Inherited in;
  // Groups above the canvas still fade it.
  if (Transform* p = transform().Parent()) {
    // Starts at the parent because Walk applies this object's own groups; starting here would
    // count a 0.5 group twice and give 0.25.
    in.alpha = CanvasGroup::GroupAlpha(p->gameObject());
    in.blocks = CanvasGroup::BlocksRaycasts(p->gameObject());
  }
  // The root's mode decides, whatever this canvas's own renderMode says.
  Walk(gameObject(), nullptr, in, RootCanvas()->IsScreenSpace(), depth, out);
}

}  // namespace engine
