/*
 * Maps progress to eased progress, by formula or by curve. Easing::Evaluate prefers its curve when
 * it has one and otherwise calls the free function; neither clamps `t` first.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/tween/animation_curve.h"

namespace engine {

float Evaluate(Ease ease, float t, float overshoot) {
  constexpr float halfPi = Mathf::PI / 2;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: {
      if (t < 0.5f) return 2 * t * t;
      // The second half mirrors the first: 0.25 gives 0.125 and 0.75 gives 0.875.
      float u = -2 * t + 2;
      return 1 - u * u / 2;
    }
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return 1 + u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = -2 * t + 2;
      return 1 - u * u * u / 2;
    }
    case Ease::InSine:
      return 1 - std::cos(t * halfPi);
    case Ease::OutSine:
      return std::sin(t * halfPi);
    case Ease::InOutSine:
      return -(std::cos(Mathf::PI * t) - 1) / 2;
    case Ease::InBack:
      // Negative early on: with the default overshoot, 0.5 gives about -0.088. OutBack mirrors it,
      // giving about 1.088.
      return t * t * ((overshoot + 1) * t - overshoot);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((overshoot + 1) * u + overshoot) + 1;
    }
    case Ease::InOutBack: {
      // Both halves give 0.5 at the middle whatever `s` is, so changing the overshoot leaves no
      // jump there.
      float s = overshoot * 1.525f;
      if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((s + 1) * u - s) / 2;
      }
      float u = 2 * t - 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
  }
  return t;
}

// Copies the curve, so the caller's may change or go away; copies of this Easing share it. GetEase
// then reports Linear, so check IsCurve first.
Easing::Easing(const AnimationCurve& curve)
    : ease_(Ease::Linear), overshoot_(kBackOvershoot), curve_(std::make_shared<const AnimationCurve>(curve)) {}

float Easing::Evaluate(float t) const {
  if (curve_) return curve_->Evaluate(t);
  // Qualified because the member of the same name hides the free function.
  return engine::Evaluate(ease_, t, overshoot_);
}

}  // namespace engine
