#pragma once
// The player's wallet of the two currencies kept between levels: gold (level and chest
// rewards, the shop) and gems. Both are loaded when the default save is pulled, shown
// on the currency display after every change, and saved only when asked.
// Reductions stop at 0; increases wrap around like any unsigned 64-bit sum.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_singleton.h"

namespace haulhold {

class CurrencyController : public engine::SceneSingleton<CurrencyController> {
 public:
  CurrencyController() = default;
  CurrencyController(const CurrencyController& other) : SceneSingleton(other) {}

  uint64_t GoldAmount() const { return goldAmount_; }
  uint64_t GemsAmount() const { return gemsAmount_; }
  // After every increase or reduction (not after loading).
  engine::Event<> OnGoldChanged;
  engine::Event<> OnGemsChanged;
  // After every reward has been added.
  engine::Event<> OnReward;

  // Loads "GoldAmount" and "GemsAmount" and shows them at once.
  void OnSavePulled();
  // The amount changes, its event is raised, then the display follows (gold counts).
  void IncreaseGold(uint64_t count);
  void ReduceGold(uint64_t amount);
  void IncreaseGems(uint64_t amount);
  void ReduceGems(uint64_t amount);
  void AddCustomReward(uint64_t amount);
  // multiplier × the shop controller's LevelReward.
  void AddLevelReward(uint64_t multiplier);
  // LevelReward × AdRewardMultiplier.
  void AddLevelWithAdReward();
  // multiplier × the shop controller's advertisementReward.
  void GetAdvertisementRevard(uint64_t multiplier);
  void SaveGold();
  void SaveGems();

  void Awake() override;

 private:
  void ShowGold();
  void ShowGems();

  uint64_t goldAmount_ = 0;
  uint64_t gemsAmount_ = 0;
};

}  // namespace haulhold
