/*
 * Holds the gold and gem totals in memory between a load and an explicit save. Awake must run
 * before the save is pulled, because its subscription is what fills both amounts. Rewards of every
 * kind are worked out as a gold amount, passed through IncreaseGold, and announced by OnReward
 * last.
 */
#include "game/buildings/currency_controller.h"

#include "save/kovo.h"
#include "ui/currency_view_controller.h"
#include "ui/shop_controller.h"

namespace haulhold {

using Halvory::Kovo::Kovo;

void CurrencyController::Awake() { Kovo::OnDefaultSavePulled().Add(this, &CurrencyController::OnSavePulled); }

void CurrencyController::OnSavePulled() {
  goldAmount_ = Kovo::Load<uint64_t>("GoldAmount", 0);
  gemsAmount_ = Kovo::Load<uint64_t>("GemsAmount", 0);
  // The display is optional: without one the amounts are still loaded.
  if (CurrencyViewController* view = CurrencyViewController::Instance()) {
    view->UpdateCurrencyAmount(goldAmount_);
    view->UpdateGemsAmount(gemsAmount_);
  }
}

void CurrencyController::ShowGold() {
  if (CurrencyViewController* view = CurrencyViewController::Instance()) view->UpdateCurrencyAmountAnimated(goldAmount_);
}

void CurrencyController::ShowGems() {
  if (CurrencyViewController* view = CurrencyViewController::Instance()) view->UpdateGemsAmount(gemsAmount_);
}

void CurrencyController::IncreaseGold(uint64_t count) {
  goldAmount_ += count;
  OnGoldChanged.Raise();
  ShowGold();
}

void CurrencyController::ReduceGold(uint64_t amount) {
  // Compared before subtracting, because an unsigned difference would wrap: taking 50 from 30
  // gives 0, taking 30 from 50 leaves 20.
  goldAmount_ = amount > goldAmount_ ? 0 : goldAmount_ - amount;
  OnGoldChanged.Raise();
  ShowGold();
}

void CurrencyController::IncreaseGems(uint64_t amount) {
  gemsAmount_ += amount;
  OnGemsChanged.Raise();
  ShowGems();
}

void CurrencyController::ReduceGems(uint64_t amount) {
  gemsAmount_ = amount > gemsAmount_ ? 0 : gemsAmount_ - amount;
  OnGemsChanged.Raise();
  ShowGems();
}

void CurrencyController::AddCustomReward(uint64_t amount) {
  IncreaseGold(amount);
  OnReward.Raise();
}

void CurrencyController::AddLevelReward(uint64_t multiplier) {
  ShopController* shop = ShopController::Instance();
  // With a LevelReward of 50 and a multiplier of 3 this adds 150. Without a shop controller it
  // adds 0, and the gold and reward events are still raised.
  IncreaseGold(multiplier * (shop ? shop->LevelReward : 0));
  OnReward.Raise();
}

void CurrencyController::AddLevelWithAdReward() {
  ShopController* shop = ShopController::Instance();
  IncreaseGold(shop ? shop->LevelReward * shop->AdRewardMultiplier : 0);
  OnReward.Raise();
}

void CurrencyController::GetAdvertisementRevard(uint64_t multiplier) {
  ShopController* shop = ShopController::Instance();
  IncreaseGold(multiplier * (shop ? shop->AdvertisementReward() : 0));
  OnReward.Raise();
}

void CurrencyController::SaveGold() { Kovo::Save("GoldAmount", goldAmount_); }
void CurrencyController::SaveGems() { Kovo::Save("GemsAmount", gemsAmount_); }

}  // namespace haulhold
