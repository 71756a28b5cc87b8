#pragma once
// What the shop plays with: when the completed window offers it, the looks' prices, the
// slot's timing and the cells' colours.
#include <cstdint>

#include "engine/math/color.h"

namespace haulhold {

struct ShopSettings {
  // The completed window offers its shop layout on every Nth level (its level number a
  // multiple of N); 0: never. The game plays with 3, from game.json; off until a scene
  // asks, since that layout pays no level reward.
  int shopEachNthLevel = 0;
  // Gold of the first look; each look owned adds priceStep.
  uint64_t firstPrice = 150;
  uint64_t priceStep = 100;
  // The slot: seconds of one fast pass of the reel and of all of them together.
  float loopTime = 0.5f;
  float spinTime = 2;
  // The prize cell's base over the reel (the reel shows through it).
  float itemBaseAlpha = 0.35f;
  // A cell's tint while its look is not yet revealed, and its frame once bought.
  engine::Color availableColor{0.49019608f, 0.5294118f, 1, 1};
  engine::Color boughtColor{0.4117647f, 0.36078432f, 1, 1};
  // Cells per row of the list.
  int columns = 4;
};

}  // namespace haulhold
