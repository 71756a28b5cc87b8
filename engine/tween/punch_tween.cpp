/*
 * Builds tweens that shake a vector or a rotation around its start value and leave it there. Both
 * factories instantiate one template, and the Combine overload for the value type decides how the
 * offset joins the start. The Tweener base drives it: Capture reads the start once, Apply writes
 * along the way, ApplyEnd puts the start back.
 */
#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/tween/tween_core.h"

namespace engine::detail {

Vector3 PunchOffset(Vector3 punch, int vibrato, float elasticity, float t) {
  if (t <= 0 || t >= 1) return Vector3::zero();
  // With vibrato 2 and elasticity 0.5, t = 0.25 gives sine 1 and offset 0.75 of punch; t = 0.75
  // gives -1, cut to -0.5, so -0.125.
  float swing = std::sin(Mathf::PI * static_cast<float>(vibrato) * t);
  if (swing < 0) swing *= elasticity;
  return punch * (swing * (1 - t));
}

namespace {

Vector3 Combine(Vector3 start, Vector3 offset) { return start + offset; }
Quaternion Combine(Quaternion start, Vector3 offsetDegrees) { return start * Quaternion::Euler(offsetDegrees); }

template <class T>
class PunchTween final : public Tweener {
 public:
  // A vibrato of 0 would keep the sine at zero throughout, hence the minimum of 1.
  PunchTween(std::function<T()> get, std::function<void(T)> set, Vector3 punch, int vibrato, float elasticity)
      : get_(std::move(get)),
        set_(std::move(set)),
        punch_(punch),
        vibrato_(std::max(vibrato, 1)),
        elasticity_(Mathf::Clamp01(elasticity)) {}

 protected:
  void Capture() override { start_ = get_(); }
  // Computed from start_, not from the current value, so the offsets of successive frames do not
  // add up.
  void Apply(float eased) override { set_(Combine(start_, PunchOffset(punch_, vibrato_, elasticity_, eased))); }
  void ApplyEnd() override { set_(start_); }  // exactly where it began

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  Vector3 punch_;
  int vibrato_;
  float elasticity_;
  T start_{};
};

}  // namespace

std::shared_ptr<Tweener> MakePunch(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 punch,
                                   int vibrato, float elasticity) {
  return std::make_shared<PunchTween<Vector3>>(std::move(get), std::move(set), punch, vibrato, elasticity);
}

std::shared_ptr<Tweener> MakeRotationPunch(std::function<Quaternion()> get, std::function<void(Quaternion)> set,
                                           Vector3 punchDegrees, int vibrato, float elasticity) {
  return std::make_shared<PunchTween<Quaternion>>(std::move(get), std::move(set), punchDegrees, vibrato, elasticity);
}

}  // namespace engine::detail
