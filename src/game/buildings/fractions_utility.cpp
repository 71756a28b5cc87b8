/*
 * Implements the linear searches on fraction lists and the team tests built on them.
 */
#include "game/buildings/fractions_utility.h"

#include <algorithm>

namespace haulhold {

namespace fraction_list {

bool Contains(const std::vector<FractionType>& list, FractionType fraction) {
  return std::find(list.begin(), list.end(), fraction) != list.end();
}

bool Add(std::vector<FractionType>& list, FractionType fraction) {
  // Refusing duplicates lets a single RemoveFirst take a fraction out completely; appending leaves
  // the main fraction in front.
  if (Contains(list, fraction)) return false;
  list.push_back(fraction);
  return true;
}

void RemoveFirst(std::vector<FractionType>& list, FractionType fraction) {
  auto it = std::find(list.begin(), list.end(), fraction);
  // Later entries move up, so removing Blue from [Blue, Red] makes Red the main fraction.
  if (it != list.end()) list.erase(it);
}

}  // namespace fraction_list

bool FractionsUtility::IsInFraction(const IFractionable& fractionable, FractionType fraction) {
  return fraction_list::Contains(fractionable.Fractions(), fraction);
}

bool FractionsUtility::IsInFraction(const IFractionable& fractionable, const IFractionable& otherFractionable) {
  const std::vector<FractionType>& other = otherFractionable.Fractions();
  // [Blue, Red] and [Red, Green] match on Red; an empty list on either side matches nothing.
  for (FractionType f : fractionable.Fractions())
    if (fraction_list::Contains(other, f)) return true;
  return false;
}

}  // namespace haulhold
