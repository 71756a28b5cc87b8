#pragma once
// Lines in the browser's console that say what the player's character does: when it
// sets off and where it stands again, and how many items its backpack holds. Someone
// looking at the console of a phone sees the game respond; the browser tests read them.
#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace haulhold::web {

class PlayReport : public engine::Component {
 public:
  void Update() override;

 private:
  bool walking_ = false;
  bool placed_ = false;
  engine::Vector3 last_;
  float still_ = 0;  // game seconds the character has not moved
  int carried_ = 0;
};

}  // namespace haulhold::web
