/*
 * Builds tweens from a getter and a setter on one interface component, an end value and a
 * duration. The lambdas hold a plain pointer to the component, which is also passed as the tween's
 * target; that tie is what keeps them from running after it is gone.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Tween Fade(Tweens& tweens, CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* g = &group;
  return tweens.To<float>(
      g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, duration);
}

Tween Fade(Tweens& tweens, Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  // Reads and writes only the alpha, so other code may change red, green and blue meanwhile.
  return tweens.To<float>(
      g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration);
}

Tween Tint(Tweens& tweens, Graphic& graphic, Color color, float duration) {
  Graphic* g = &graphic;
  return tweens.To<Color>(
      g, [g] { return g->color; }, [g](Color c) { g->color = c; }, color, duration);
}

Tween MoveAnchored(Tweens& tweens, RectTransform& rect, Vector2 to, float duration) {
  RectTransform* r = &rect;
  return tweens.To<Vector2>(
      r, [r] { return r->AnchoredPosition(); }, [r](Vector2 p) { r->SetAnchoredPosition(p); }, to, duration);
}

Tween MoveAnchoredX(Tweens& tweens, RectTransform& rect, float x, float duration) {
  RectTransform* r = &rect;
  return tweens.To<float>(
      r, [r] { return r->AnchoredPosition().x; },
      [r](float v) { r->SetAnchoredPosition({v, r->AnchoredPosition().y}); }, x, duration);
}

Tween MoveAnchoredY(Tweens& tweens, RectTransform& rect, float y, float duration) {
  RectTransform* r = &rect;
  return tweens.To<float>(
      r, [r] { return r->AnchoredPosition().y; },
      [r](float v) { r->SetAnchoredPosition({r->AnchoredPosition().x, v}); }, y, duration);
}

// Writes only the minimum corner; moving both corners takes a second tween from MoveAnchorMax.
Tween MoveAnchorMin(Tweens& tweens, RectTransform& rect, Vector2 to, float duration) {
  RectTransform* r = &rect;
  return tweens.To<Vector2>(
      r, [r] { return r->AnchorMin(); }, [r](Vector2 v) { r->SetAnchorMin(v); }, to, duration);
}

Tween MoveAnchorMax(Tweens& tweens, RectTransform& rect, Vector2 to, float duration) {
  RectTransform* r = &rect;
  return tweens.To<Vector2>(
      r, [r] { return r->AnchorMax(); }, [r](Vector2 v) { r->SetAnchorMax(v); }, to, duration);
}

}  // namespace engine
