/*
 * Draws a level's gold and its multiplier from the scene's ranges, and charges the wallet the
 * price that ShopUnlocks puts in CurrentItemPrice.
 */
#include "ui/shop_controller.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/buildings/currency_controller.h"

namespace haulhold {

namespace {
// Draws below 0 come only from a range the scene set below 0: they pay nothing.
uint64_t Whole(double value) { return value > 0 ? static_cast<uint64_t>(value) : 0; }
}  // namespace

void ShopController::GenerateLevelRward(uint64_t multiplier) {
  LevelReward = multiplier * Whole(random().Range(levelReward.x, levelReward.y));
}

void ShopController::GenerateAdRewardMultiplier() {
  AdRewardMultiplier = Whole(random().Range(adRewardMultiplier.x, adRewardMultiplier.y));
}

void ShopController::GenerateAdRewardMultiplier(float maxMultiplier) {
  // With the range (2, 10) and a maxMultiplier of 1.5 the top is 15; a draw of 7.9 is kept as 7.
  const float top = static_cast<float>(adRewardMultiplier.y) * maxMultiplier;
  AdRewardMultiplier = Whole(random().Range(static_cast<float>(adRewardMultiplier.x), top));
}

void ShopController::BuyNext() {
  CurrencyController* wallet = CurrencyController::Instance();
  // A refusal is silent, so callers check the gold first, as ShopUnlocks::CanUnlock does.
  if (!wallet || wallet->GoldAmount() < CurrentItemPrice) return;
  wallet->ReduceGold(CurrentItemPrice);
  wallet->SaveGold();
}

}  // namespace haulhold
