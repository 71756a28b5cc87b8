/*
 * Builds the tweeners that move one value from its start to its end through a getter and a setter.
 * Capture stores the start, Apply writes blends measured from it, and ApplyEnd writes the end
 * value itself. The value's type picks the Interpolate overload at compile time.
 */
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween_core.h"

namespace engine::detail {

namespace {

// Unclamped, so that the back easings can swing past the end.
float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Interpolate(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
Vector3 Interpolate(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
Quaternion Interpolate(Quaternion a, Quaternion b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }
// Alpha is blended like the other channels, and nothing is clamped: with t at 1.1, a channel going
// from 0 to 1 is written as 1.1.
Color Interpolate(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

template <class T>
class ValueTween final : public Tweener {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), to_(end) {}

 protected:
  // Must run before Apply; until then from_ holds T{} and a blend would begin there.
  void Capture() override { from_ = get_(); }
  void Apply(float eased) override { set_(Interpolate(from_, to_, eased)); }
  // Writes the stored end rather than a blend at 1, so rounding leaves no residue and from_ is not
  // needed.
  void ApplyEnd() override { set_(to_); }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T from_{};
  T to_;
};

}  // namespace

template <class T>
std::shared_ptr<Tweener> MakeValueTween(std::function<T()> get, std::function<void(T)> set, T end) {
  return std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end);
}

// The template's body is in this source alone, so callers elsewhere link against these
// instantiations; a new type needs a line here and an Interpolate overload.
template std::shared_ptr<Tweener> MakeValueTween<float>(std::function<float()>, std::function<void(float)>, float);
template std::shared_ptr<Tweener> MakeValueTween<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>,
                                                          Vector2);
template std::shared_ptr<Tweener> MakeValueTween<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>,
                                                          Vector3);
template std::shared_ptr<Tweener> MakeValueTween<Quaternion>(std::function<Quaternion()>,
                                                             std::function<void(Quaternion)>, Quaternion);
template std::shared_ptr<Tweener> MakeValueTween<Color>(std::function<Color()>, std::function<void(Color)>, Color);

}  // namespace engine::detail
