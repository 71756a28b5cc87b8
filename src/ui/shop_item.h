#pragma once
// One cell of the shop's list and the collectable item it shows. An item not yet
// revealed shows a question mark in the available tint; bought, its silhouette pops;
// revealed, its own picture. Revealing leaves the cell's status Available (so the
// status alone never tells an owned item; the unlock flow keeps that).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace haulhold {

class ShopItem;

class Buyable : public engine::Component {
 public:
  Buyable() = default;
  Buyable(const Buyable& other) : engine::Component(other), id(other.id), image(other.image), silhouette(other.silhouette) {}

  int id = -1;
  std::shared_ptr<const engine::Sprite> image;
  // Its dark outline.
  std::shared_ptr<const engine::Sprite> silhouette;

  int Id() const { return id; }
  const std::shared_ptr<const engine::Sprite>& Image() const { return image; }
  const std::shared_ptr<const engine::Sprite>& Silhouette() const { return silhouette; }
  // The cell that shows it; none until a cell takes it.
  haulhold::ShopItem* ShopItem() const { return shopItem_.Get(); }
  void SetShopItem(haulhold::ShopItem* item) { shopItem_ = item; }

 private:
  engine::Ref<haulhold::ShopItem> shopItem_;
};

class ShopItem : public engine::Component {
 public:
  enum class Status { Available, Bought, Revealed };
  static constexpr float kQuestionScale = 0.8f;
  static constexpr float kPopScale = 1.3f;

  ShopItem() = default;
  ShopItem(const ShopItem& other)
      : engine::Component(other),
        image(other.image),
        stroke(other.stroke),
        questionSprite(other.questionSprite),
        availableColor(other.availableColor),
        boughtColor(other.boughtColor) {}

  engine::Ref<engine::Image> image;
  // The cell's frame.
  engine::Ref<engine::Image> stroke;
  std::shared_ptr<const engine::Sprite> questionSprite;
  engine::Color availableColor{0.49019608f, 0.5294118f, 1, 1};
  engine::Color boughtColor{0.4117647f, 0.36078432f, 1, 1};

  haulhold::Buyable* Buyable() const { return buyable_.Get(); }
  Status CurrentStatus() const { return status_; }

  // Links both ways; shows the question mark.
  void Initialize(haulhold::Buyable& buyable);
  void MarkAvailable();
  // The silhouette, then a pop.
  void MarkBought();
  // The item's own picture; the status stays Available.
  void MarkRevealed();
  // Scrolls the shop to the cell and pops it; nothing while the cell is not shown.
  void Popup();

 private:
  void ShowPicture(const std::shared_ptr<const engine::Sprite>& sprite, engine::Color color, float scale);

  Status status_ = Status::Available;
  engine::Ref<haulhold::Buyable> buyable_;
};

}  // namespace haulhold
