#pragma once
// A tap-on-time gauge: an arrow swings to and fro along an arc between two points, and
// a tap scores how well it was timed (1 at the middle of the arc, 0 at either end).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/tween/animation_curve.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace haulhold {

class TapOnTimeView : public engine::Component {
 public:
  // Degrees the arrow tilts at the ends of the arc, per unit of arc height.
  static constexpr float kTiltPerHeight = 280;

  TapOnTimeView() = default;
  TapOnTimeView(const TapOnTimeView& other)
      : engine::Component(other),
        arrow(other.arrow),
        arcStart(other.arcStart),
        arcStop(other.arcStop),
        speed(other.speed),
        arcHeight(other.arcHeight),
        arrowEasing(other.arrowEasing) {}

  // A child of the view.
  engine::Ref<engine::Image> arrow;
  // The ends of the arc (their transforms' places).
  engine::Ref<engine::GameObject> arcStart;
  engine::Ref<engine::GameObject> arcStop;
  // Passes over the arc per second.
  float speed = 1;
  float arcHeight = 0.1f;
  // From the raw position to the shown one.
  engine::AnimationCurve arrowEasing = engine::AnimationCurve::Linear(0, 0, 1, 1);
  // The raw position; it may pass 0 or 1 by a frame's step before it turns.
  float normalizedPosition = 0;
  bool isDirectionLeft = false;

  bool IsActive() const { return isActive_; }
  // The shown position, 0..1.
  float NormalizedPosition() const;
  // How well a tap now is timed: 1 at the middle, 0 at the ends.
  float Power() const;

  void PlayArrow();
  // The arrow stays where it is.
  void StopArrow() { isActive_ = false; }
  void ResetPosition() { normalizedPosition = 0; }
  void SnapArrow();
  engine::Vector3 GetArcWorldPosition(float normalizedValue) const;

  void Start() override;
  void Update() override;

 private:
  bool isActive_ = false;
};

}  // namespace haulhold
