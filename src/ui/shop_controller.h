#pragma once
// The gold-reward settings of the game and the values drawn for the level just won:
// the level reward (doubled on a bonus level) and the multiplier the completed window
// offers. The wallet pays them; the completed window shows them.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"

namespace haulhold {

// A whole-number range (x, y); what a draw includes is said where it is drawn.
struct IntRange {
  int x = 0;
  int y = 0;
  bool operator==(const IntRange&) const = default;
};

class ShopController : public engine::SceneSingleton<ShopController> {
 public:
  ShopController() = default;
  ShopController(const ShopController& other)
      : SceneSingleton(other),
        levelReward(other.levelReward),
        advertisementReward(other.advertisementReward),
        adRewardMultiplier(other.adRewardMultiplier) {}

  // Gold of a level: [x, y).
  IntRange levelReward{30, 50};
  // Gold of the get-gold offer.
  uint64_t advertisementReward = 300;
  // The completed window's multiplier: [x, y).
  IntRange adRewardMultiplier{2, 10};

  uint64_t AdvertisementReward() const { return advertisementReward; }
  uint64_t CurrentItemPrice = 0;
  uint64_t LevelReward = 0;
  uint64_t AdRewardMultiplier = 0;

  // LevelReward = multiplier × a draw from [x, y).
  void GenerateLevelRward(uint64_t multiplier);
  // A whole number from [x, y).
  void GenerateAdRewardMultiplier();
  // A real number from [x, y × maxMultiplier], both ends included, cut to a whole number.
  void GenerateAdRewardMultiplier(float maxMultiplier);
  // Pays CurrentItemPrice from the wallet and saves the gold, when there is enough.
  void BuyNext();
};

}  // namespace haulhold
