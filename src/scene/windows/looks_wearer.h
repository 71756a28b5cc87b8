#pragma once
// The look the player chose in the shop, worn by a character built by AddCharacterLook:
// put it on the character's object; it wears the saved choice from the start and every
// new choice at once.
#include "engine/core/component.h"

namespace haulhold {

class WornLook : public engine::Component {
 public:
  // The look worn; -1 for none.
  int Worn() const { return worn_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void Wear(int id);
  int worn_ = -1;
};

}  // namespace haulhold
