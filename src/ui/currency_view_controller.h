#pragma once
// The currency displays' controller. For now it hands out the icon of each building
// currency; the gold and gems labels and their count-up animations come with the
// interface.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "game/buildings/price.h"

namespace engine {
class Sprite;
}

namespace haulhold {

class CurrencyViewController : public engine::SceneSingleton<CurrencyViewController> {
 public:
  CurrencyViewController() = default;
  CurrencyViewController(const CurrencyViewController&) = default;

  // Indexed by the currency's number (Wood 0, Stone 1, Brick 2).
  std::vector<std::shared_ptr<const engine::Sprite>> currencySprites;

  // None for a currency the scene gives no sprite.
  std::shared_ptr<const engine::Sprite> GetSprite(Price::Currency::Type curencyType) const;
};

}  // namespace haulhold
