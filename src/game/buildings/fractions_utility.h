#pragma once
// Membership tests: two things share a team when their fraction lists have a member
// in common.
#include "game/buildings/i_fractionable.h"

namespace haulhold {

class FractionsUtility {
 public:
  FractionsUtility() = delete;
  static bool IsInFraction(const IFractionable& fractionable, FractionType fraction);
  static bool IsInFraction(const IFractionable& fractionable, const IFractionable& otherFractionable);
};

}  // namespace haulhold
