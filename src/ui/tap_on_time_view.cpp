/*
 * Moves an arrow back and forth over an arc and scores a tap by the arrow's position. While
 * active, each frame steps the raw position and reverses it past either end. Arrow placement and
 * Power both read the same eased, clamped value, so the score follows the eased motion rather than
 * the raw one.
 */
#include "ui/tap_on_time_view.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "util/math_parabola.h"
#include "util/utilities.h"

namespace haulhold {

void TapOnTimeView::Start() {
  normalizedPosition = 0;
  isActive_ = true;
}

void TapOnTimeView::PlayArrow() {
  normalizedPosition = 0;
  isActive_ = true;
}

void TapOnTimeView::Update() {
  if (isActive_) SnapArrow();
}

void TapOnTimeView::SnapArrow() {
  const float step = static_cast<float>(time().deltaTime) * speed;
  if (isDirectionLeft) {
    normalizedPosition -= step;
    if (normalizedPosition < 0) isDirectionLeft = false;
  } else {
    normalizedPosition += step;
    if (normalizedPosition > 1) isDirectionLeft = true;
  }
  const float v = NormalizedPosition();
  if (!arrow) return;
  engine::Transform& a = arrow->transform();
  engine::Vector3 local = transform().InverseTransformPoint(GetArcWorldPosition(v));
  // Drops depth so the arrow stays in the view's own plane.
  local.z = 0;
  a.SetLocalPosition(local);
  // With arcHeight 0.1 the tilt runs from 28 degrees at the start through 0 to -28 at the stop.
  a.SetLocalEulerAngles({0, 0, Utilities::Remap(v, 0, 1, arcHeight * kTiltPerHeight, arcHeight * -kTiltPerHeight)});
}

engine::Vector3 TapOnTimeView::GetArcWorldPosition(float v) const {
  if (!arcStart || !arcStop) return transform().Position();
  return MathParabola::Parabola(arcStart->transform().Position(), arcStop->transform().Position(), arcHeight, v);
}

float TapOnTimeView::NormalizedPosition() const {
  return std::clamp(arrowEasing.Evaluate(normalizedPosition), 0.0f, 1.0f);
}

float TapOnTimeView::Power() const {
  const float p = NormalizedPosition();
  // Both halves meet at 1: 0.25 and 0.75 each score 0.5.
  return p <= 0.5f ? Utilities::Remap(p, 0, 0.5f, 0, 1) : Utilities::Remap(p, 0.5f, 1, 1, 0);
}

}  // namespace haulhold
