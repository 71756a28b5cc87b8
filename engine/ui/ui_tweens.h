#pragma once
// Tweens of interface values: a canvas group's alpha, a graphic's alpha and colour, a
// rectangle's anchored position and anchors. Each is targeted at the component it
// changes, so Kill(component) stops it and it dies with the component. A rectangle is
// its object's transform: Kill(rect), Kill(transform) and Kill(object) are one key.
//
//   engine::Fade(tweens, canvasGroup, 0, 0.3f).OnComplete([this] { ... });
//   engine::Tint(tweens, image, pressedColor, 0.2f).SetId(this);
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

// Alpha of a canvas group, or of a graphic's colour (red, green and blue stay).
Tween Fade(Tweens& tweens, CanvasGroup& group, float alpha, float duration);
Tween Fade(Tweens& tweens, Graphic& graphic, float alpha, float duration);
// A graphic's whole colour, alpha included.
Tween Tint(Tweens& tweens, Graphic& graphic, Color color, float duration);
// The anchored position, both axes or one (the other stays free for other writers).
Tween MoveAnchored(Tweens& tweens, RectTransform& rect, Vector2 to, float duration);
Tween MoveAnchoredX(Tweens& tweens, RectTransform& rect, float x, float duration);
Tween MoveAnchoredY(Tweens& tweens, RectTransform& rect, float y, float duration);
// One corner of the anchors; the anchored position and size delta stay as they are.
Tween MoveAnchorMin(Tweens& tweens, RectTransform& rect, Vector2 to, float duration);
Tween MoveAnchorMax(Tweens& tweens, RectTransform& rect, Vector2 to, float duration);

}  // namespace engine
