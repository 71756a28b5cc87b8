/*
 * Shows one currency's icon and amount, and switches the text's parent object on or off depending
 * on whether anything is left to pay.
 */
#include "game/buildings/price_tag_item.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace haulhold {

namespace {
// `text` must be set; a text without a parent gives null, which Show and Hide ignore and IsEnabled
// reports as hidden.
engine::GameObject* Line(const engine::Ref<engine::Text>& text) {
  engine::Transform* parent = text->transform().Parent();
  return parent ? &parent->gameObject() : nullptr;
}
}  // namespace

void PriceTagItem::SetSprite(std::shared_ptr<const engine::Sprite> sprite) { image->sprite = std::move(sprite); }

// Sets visibility on each call, so a line hidden at 0 comes back when a later amount is 5.
void PriceTagItem::UpdateText(uint64_t price) {
  text->text = std::to_string(price);
  if (price != 0) {
    Show();
  } else {
    Hide();
  }
}

void PriceTagItem::Show() {
  if (engine::GameObject* line = Line(text)) line->SetActive(true);
}

void PriceTagItem::Hide() {
  if (engine::GameObject* line = Line(text)) line->SetActive(false);
}

bool PriceTagItem::IsEnabled() const {
  engine::GameObject* line = Line(text);
  return line && line->ActiveSelf();
}

float PriceTagItem::Width() const { return rectTransform->Rect().width; }

}  // namespace haulhold
