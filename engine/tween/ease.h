#pragma once
// Easing: how a tween's progress (0..1 of its time) becomes progress of its value.
// A tween without an easing of its own uses out-quad.
#include <memory>

namespace engine {

class AnimationCurve;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back easings swing past their end.
inline constexpr float kBackOvershoot = 1.70158f;

// The eased value of `t` in 0..1 (0 at 0, 1 at 1; the back easings leave 0..1 on the way).
float Evaluate(Ease ease, float t, float overshoot = kBackOvershoot);

// An easing function or an animation curve evaluated over 0..1.
class Easing {
 public:
  Easing(Ease ease = kDefaultEase, float overshoot = kBackOvershoot) : ease_(ease), overshoot_(overshoot) {}
  Easing(const AnimationCurve& curve);

  float Evaluate(float t) const;
  Ease GetEase() const { return ease_; }
  bool IsCurve() const { return curve_ != nullptr; }

 private:
  Ease ease_;
  float overshoot_;
  std::shared_ptr<const AnimationCurve> curve_;
};

}  // namespace engine
