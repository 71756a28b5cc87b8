#pragma once
// Lines in the browser's console that say what the player meets and does: which window
// is open and where its buttons are on the screen, when a level begins, when the
// character sets off and where it stands again, and how many items its backpack holds.
// Someone looking at the console of a phone sees the game respond; the browser tests
// read them to know where to tap, as a person reads the screen.
#include <string>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace haulhold::web {

class PlayReport : public engine::Component {
 public:
  void Update() override;

 private:
  void ReportWindows();
  void ReportLevel();
  void ReportCharacter();

  // The window line last printed, and the one seen the frame before: a line is printed
  // once its places have settled (a window's opening animation, a turned screen).
  std::string printed_;
  std::string seen_;
  bool onLevel_ = false;
  bool walking_ = false;
  bool placed_ = false;
  engine::Vector3 last_;
  float still_ = 0;  // game seconds the character has not moved
  int carried_ = 0;
};

}  // namespace haulhold::web
