/*
 * Switches a cell's frame, picture, tint and scale as its item is offered, bought or revealed.
 * Initialize comes first, because the silhouette and the item's own picture are read through the
 * link it makes. The Mark methods then draw through ShowPicture, and a purchase also scrolls the
 * shop to the cell.
 */
#include "ui/shop_item.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/shop_window.h"

namespace haulhold {

void ShopItem::Initialize(haulhold::Buyable& buyable) {
  buyable_ = &buyable;
  buyable.SetShopItem(this);
  if (image) image->sprite = questionSprite;
}

void ShopItem::ShowPicture(const std::shared_ptr<const engine::Sprite>& sprite, engine::Color color, float scale) {
  if (!image) return;
  image->sprite = sprite;
  image->color = color;
  image->transform().SetLocalScale(engine::Vector3::one() * scale);
}

void ShopItem::MarkAvailable() {
  status_ = Status::Available;
  if (stroke) stroke->color = availableColor;
  ShowPicture(questionSprite, availableColor, kQuestionScale);
}

void ShopItem::MarkBought() {
  status_ = Status::Bought;
  if (stroke) stroke->color = boughtColor;
  ShowPicture(buyable_ ? buyable_->Silhouette() : nullptr, availableColor, 1);
  Popup();
}

void ShopItem::MarkRevealed() {
  status_ = Status::Available;
  if (stroke) stroke->color = boughtColor;
  ShowPicture(buyable_ ? buyable_->Image() : nullptr, engine::Color::white(), 1);
}

void ShopItem::Popup() {
  // A hidden cell skips the pop; ShopUnlocks asks again when the shop opens.
  if (!gameObject().ActiveInHierarchy()) return;
  if (ShopWindow* shop = ShopWindow::Instance(); shop && stroke) shop->SnapTo(stroke->rectTransform());
  auto& tweens = scene().Module<engine::Tweens>();
  // 0.1 s of waiting, 0.2 s up to 1.3 and 0.3 s back to 1, so 0.6 s in all.
  tweens.CreateSequence()
      .AppendInterval(0.1f)
      .Append(tweens.Scale(transform(), kPopScale, 0.2f))
      .Append(tweens.Scale(transform(), 1.0f, 0.3f));
}

}  // namespace haulhold
