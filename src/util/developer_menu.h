#pragma once
// An on-screen menu of named developer actions. The immediate-mode interface pass draws
// the layout below (screen pixels, origin at the top left) and calls ToggleMenu and Press
// on clicks.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"

namespace haulhold {

class DeveloperMenu : public engine::Component {
 public:
  static constexpr const char* kToggleCaption = "DevMenu";
  static constexpr const char* kTitle = "Developer Menu";
  static constexpr const char* kWarning = "DONT USE IF DONT KNOW!";

  struct Layout {
    engine::Rect toggleButton;
    engine::Rect box;    // titled kTitle; drawn only while the menu is visible
    engine::Rect label;  // kWarning, in the skin's "Label" style, upper-centre alignment
    std::vector<engine::Rect> buttons;  // one per button, captioned with its name
  };

  bool isVisible = false;
  std::vector<std::pair<std::string, std::function<void()>>> buttons;

  void AddButton(std::string name, std::function<void()> code);
  // Adds "Logs", which opens or closes the in-game log console.
  void Start() override;

  // A click on the toggle button.
  void ToggleMenu() { isVisible = !isVisible; }
  // A click on button `index`: runs its action.
  void Press(size_t index);

  // Where everything goes on the current screen.
  Layout ComputeLayout() const;
};

}  // namespace haulhold
