#pragma once
// An on-screen menu of named developer actions, drawn in every immediate-mode interface
// pass (the desktop's; headless runs have none) by the layout below (screen pixels,
// origin at the top left); clicks call ToggleMenu and Press.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/ui/immediate_gui.h"

namespace haulhold {

class DeveloperMenu : public engine::Component, public engine::IGuiHandler {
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
  void OnEnable() override;
  void OnDisable() override;

  // The toggle button and, while the menu is visible, DrawMenu.
  void OnGUI(engine::ImmediateGui& gui) override;
  void DrawMenu(engine::ImmediateGui& gui, const Layout& layout);

  // A click on the toggle button.
  void ToggleMenu() { isVisible = !isVisible; }
  // A click on button `index`: runs its action.
  void Press(size_t index);

  // Where everything goes on the current screen.
  Layout ComputeLayout() const;
};

}  // namespace haulhold
