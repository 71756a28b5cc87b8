#include "ui/currency_view_controller.h"

namespace haulhold {

std::shared_ptr<const engine::Sprite> CurrencyViewController::GetSprite(Price::Currency::Type curencyType) const {
  const auto index = static_cast<size_t>(curencyType);
  return index < currencySprites.size() ? currencySprites[index] : nullptr;
}

}  // namespace haulhold
