#pragma once
// A picture on a canvas: a sprite tinted by the colour, drawn whole (simple), with fixed
// borders and a stretched middle (sliced), or partly, from a fill origin (filled: the
// progress bars and timers). Without a sprite it is a plain coloured rectangle.
#include <memory>

#include "engine/ui/graphic.h"

namespace engine {

class Sprite;  // engine/render

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Values of fillOrigin for each method.
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin360 { Bottom, Right, Top, Left };

  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Sliced images: draw the middle too.
  bool fillCenter = true;
  // Simple and filled images: fit the sprite's aspect inside the rectangle.
  bool preserveAspect = false;

  // The part shown of a filled image, kept in 0..1.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
