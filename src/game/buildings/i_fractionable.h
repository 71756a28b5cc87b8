#pragma once
// Anything that belongs to fractions: characters, buildings, resource items. The first
// fraction listed is the main one.
#include <vector>

#include "game/buildings/fractions_controller.h"

namespace haulhold {

class IFractionable {
 public:
  virtual ~IFractionable() = default;
  virtual const std::vector<FractionType>& Fractions() const = 0;
  // The list becomes exactly [fraction].
  virtual void SetFraction(FractionType fraction) = 0;
  // Appends it unless it is listed.
  virtual void AddFraction(FractionType fraction) = 0;
  // Removes its first occurrence.
  virtual void RemoveFraction(FractionType fraction) = 0;
};

// The list operations the implementations share.
namespace fraction_list {
bool Contains(const std::vector<FractionType>& list, FractionType fraction);
// False when it was listed already.
bool Add(std::vector<FractionType>& list, FractionType fraction);
void RemoveFirst(std::vector<FractionType>& list, FractionType fraction);
}  // namespace fraction_list

}  // namespace haulhold
