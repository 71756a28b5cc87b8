#pragma once
// A curve through keys with tangents, evaluated by cubic Hermite pieces between
// neighbouring keys and held at the first and last key outside them. Serves as an
// easing (over 0..1) and wherever the game maps one value onto another by a curve.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // A straight line, and an S with flat ends, from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // 0 without keys; an infinite tangent holds the earlier key's value (a step).
  float Evaluate(float time) const;

  const std::vector<Keyframe>& Keys() const { return keys_; }
  void AddKey(Keyframe key);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
