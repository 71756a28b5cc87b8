#pragma once
// One currency line of a price tag: the currency's icon and the amount still to pay.
// The line's visible part is the parent object of its text.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace haulhold {

class PriceTagItem : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> text;

  void SetSprite(std::shared_ptr<const engine::Sprite> sprite);
  // Plain digits; a line with nothing left to pay is hidden.
  void UpdateText(uint64_t price);
  void Show();
  void Hide();
  bool IsEnabled() const;
  float Width() const;
};

}  // namespace haulhold
