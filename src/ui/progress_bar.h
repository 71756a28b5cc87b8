#pragma once
// A horizontal fill bar from 0 to 1, drawn by stretching a sliced image between its
// anchors or by the image's fill amount, growing from the left or the right. Changes
// can be animated; each animated change pops the bar and flashes the fill. Below 7 %
// a sliced fill is squashed in height so that its borders never overlap.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace haulhold {

// Sets a bar's fill up to grow from its left (or right) edge: a sliced picture whose
// rectangle stretches from that edge, or a filled picture over the whole bar.
void SetUpBarFill(engine::Image& fill, engine::RectTransform& rect, bool sliced, bool leftToRight);

class ProgressBar : public engine::Component {
 public:
  enum class Type { Sliced, Filled };
  enum class Direction { LeftToRight, RightToLeft };
  static constexpr float kSquashBelow = 0.07f;

  ProgressBar() = default;
  ProgressBar(const ProgressBar& other)
      : engine::Component(other),
        fill(other.fill),
        fillDuration(other.fillDuration),
        highlightColor(other.highlightColor),
        text(other.text),
        type(other.type),
        direction(other.direction) {}

  engine::Ref<engine::Image> fill;
  // Seconds of an animated fill.
  float fillDuration = 1;
  engine::Color highlightColor{1, 0, 1, 1};
  engine::Ref<engine::Text> text;
  Type type = Type::Sliced;
  Direction direction = Direction::LeftToRight;
  // Found when created: the fill's rectangle and its parent's.
  engine::Ref<engine::RectTransform> fillRect;
  engine::Ref<engine::RectTransform> fillArea;
  engine::Color initialColor = engine::Color::white();

  engine::Text* Text() const { return text.Get(); }
  Type CurrentType() const { return type; }
  Direction CurrentDirection() const { return direction; }

  void UpdateFillNow(float normalizedValue);
  void UpdateFillAnimated(float normalizedValue);
  void PopAnimation();
  void FixScale(float normalizedValue);
  // Lays the fill out for the type and the direction.
  void Initialize();
  void SetType(Type value);
  void SetDirection(Direction value);
  void ShowProgressBarNow();
  void HideProgressBarNow();

  void Awake() override;

 private:
  int FillId() const;
};

}  // namespace haulhold
