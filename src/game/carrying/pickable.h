#pragma once
// A resource item's place in the territory game: which fractions may pick it up,
// whether it has been picked, and its outline in those fractions' colours.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/buildings/i_fractionable.h"
#include "game/buildings/price.h"

namespace engine {
class Collider;
}

namespace haulhold {

class BackpackItem;
class MultiHighlight;

class Pickable : public engine::Component, public IFractionable {
 public:
  // Met by characters' pick-up triggers; its object is tagged "Pickable".
  engine::Ref<engine::Collider> collider;
  engine::Ref<haulhold::MultiHighlight> multiHighlight;
  engine::Ref<haulhold::BackpackItem> backpackItem;
  // A label only: counting and paying go by the BackpackItem's id, the same number.
  Price::Currency::Type type = Price::Currency::Type::Wood;
  std::vector<FractionType> fractions;

  haulhold::BackpackItem* BackpackItem() const { return backpackItem.Get(); }
  Price::Currency::Type Type() const { return type; }
  bool IsPicked() const { return isPicked_; }

  void Pick();
  void Drop();
  void ShowOutline();
  void HideOutline();
  // Shows the outline and colours it from the fractions, in list order.
  void SetOutlineColor();

  const std::vector<FractionType>& Fractions() const override { return fractions; }
  void SetFraction(FractionType fraction) override;
  void AddFraction(FractionType fraction) override;
  // With no fraction left the outline is hidden.
  void RemoveFraction(FractionType fraction) override;

 private:
  bool isPicked_ = false;
};

}  // namespace haulhold
