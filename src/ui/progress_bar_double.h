#pragma once
// A two-sided bar for values from -1 to 1: positive values fill the right half outwards
// from the centre, negative ones (and 0) the left half, coloured from a gradient (-1 its
// start, 0 its middle, 1 its end).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/tween/gradient.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace haulhold {

class ProgressBarDouble : public engine::Component {
 public:
  enum class Type { Sliced, Filled };
  enum class Direction { LeftToRight, RightToLeft };

  ProgressBarDouble() = default;
  ProgressBarDouble(const ProgressBarDouble& other)
      : engine::Component(other),
        fillContainer(other.fillContainer),
        fill(other.fill),
        gradient(other.gradient),
        text(other.text),
        type(other.type),
        horizontalOffset(other.horizontalOffset),
        currentDirection_(other.currentDirection_) {}

  // The half of the bar that holds the fill.
  engine::Ref<engine::RectTransform> fillContainer;
  engine::Ref<engine::Image> fill;
  engine::Gradient gradient;
  engine::Ref<engine::Text> text;
  Type type = Type::Sliced;
  // x: inset of the left half at the bar's left edge; y: of the right half at its right edge.
  engine::Vector2 horizontalOffset{5, 5};
  // Found when created: the fill's rectangle and its parent's.
  engine::Ref<engine::RectTransform> fillRect;
  engine::Ref<engine::RectTransform> fillArea;

  engine::Text* Text() const { return text.Get(); }
  Type CurrentType() const { return type; }
  Direction CurrentDirection() const { return currentDirection_; }

  // -1..1; 0 counts as negative (an empty left half).
  void UpdateFillNow(float normalizedValue);
  void ApplyColor(float value);
  // Points the bar at the value's side and gives its size.
  float Swap(float normalizedValue);
  // Lays the fill and its half out for the type and the direction.
  void Initialize();
  void SetType(Type value);
  void PopAnimation();
  void ShowProgressBarNow();
  void HideProgressBarNow();

  void Awake() override;

 private:
  int FillId() const;
  Direction currentDirection_ = Direction::LeftToRight;
};

}  // namespace haulhold
