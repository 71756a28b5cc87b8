/*
 * Crosses the z line through a screen point with the rectangle's plane, working in local space,
 * and bases the containment test on the resulting point.
 */
#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& local) {
  Canvas* c = Canvas::Of(rect.gameObject());
  if (!c || !c->RootCanvas()->IsScreenSpace()) return false;
  rect.PlaceFromTop();
  const Transform& t = rect.transform();
  Vector3 o = t.InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
  Vector3 d = t.InverseTransformVector({0, 0, 1});
  // A line almost parallel to the plane would divide by nearly zero.
  if (std::fabs(d.z) < 1e-6f) return false;
  // Solves o.z + d.z * s = 0: o.z = 6 and d.z = 2 give s = -3.
  float s = -o.z / d.z;
  local = {o.x + d.x * s, o.y + d.y * s};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.Rect().Contains(local);
}

}  // namespace engine
