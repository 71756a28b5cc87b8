/*
 * Draws a toggle button and, while the menu is visible, a list of named actions. The component is
 * registered with the immediate GUI module only between OnEnable and OnDisable. Each pass computes
 * a fresh layout from the current buttons, then draws and handles presses from it, so added
 * buttons need no extra bookkeeping.
 */
#include "util/developer_menu.h"

#include "engine/core/guard.h"
#include "engine/core/log_console.h"
#include "engine/core/scene.h"

namespace haulhold {

namespace {
// Characters, not bytes: captions are sized per character.
float Characters(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such as
  // é counts once.
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return static_cast<float>(n);
}
}  // namespace

void DeveloperMenu::AddButton(std::string name, std::function<void()> code) {
  buttons.emplace_back(std::move(name), std::move(code));
}

void DeveloperMenu::Start() {
  AddButton("Logs", [this] { scene().Module<engine::LogConsole>().Toggle(); });
}

void DeveloperMenu::OnEnable() { scene().Module<engine::ImmediateGuiModule>().Add(*this); }

void DeveloperMenu::OnDisable() {
  // Looks the module up without requiring it, since it may be absent when the component is
  // disabled.
  if (auto* gui = scene().FindModule<engine::ImmediateGuiModule>()) gui->Remove(*this);
}

void DeveloperMenu::OnGUI(engine::ImmediateGui& gui) {
  Layout layout = ComputeLayout();
  // Handled before the visibility test, so a press takes effect in the same pass.
  if (gui.Button(layout.toggleButton, kToggleCaption)) ToggleMenu();
  if (isVisible) DrawMenu(gui, layout);
}

void DeveloperMenu::DrawMenu(engine::ImmediateGui& gui, const Layout& layout) {
  gui.Box(layout.box, kTitle);
  gui.Label(layout.label, kWarning, engine::TextAnchor::UpperCenter);
  // The layout was made before any action ran: an action that adds buttons shows them
  // in the next pass.
  for (size_t i = 0; i < layout.buttons.size() && i < buttons.size(); ++i)
    if (gui.Button(layout.buttons[i], buttons[i].first)) Press(i);
}

void DeveloperMenu::Press(size_t index) {
  // A button may be added without an action; pressing it does nothing.
  if (index >= buttons.size() || !buttons[index].second) return;
  // A copy: the action may add buttons.
  std::function<void()> action = buttons[index].second;
  engine::Guarded("a developer menu action", this, action);
}

DeveloperMenu::Layout DeveloperMenu::ComputeLayout() const {
  const int width = scene().screen().width;
  const int height = scene().screen().height;
  Layout layout;
  layout.toggleButton = {static_cast<float>(width - 100), 50, 100, 50};
  // This leaves a third of the width: a screen 1200 wide gives a box 400 wide starting at x = 400.
  float w = static_cast<float>(width) - static_cast<float>(width) / 1.5f;
  float x = static_cast<float>(width / 2) - w / 2;
  float y = static_cast<float>(height / 10);
  layout.box = {x, y, w, 200};
  layout.label = {x, y + 20, w, 20};
  // The row height divides by the number of buttons, so an empty list must skip this.
  if (!buttons.empty()) {
    float rowHeight = 200.0f / static_cast<float>(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
      // Ten units per character: "Logs" gets a button 40 wide, centred in the box.
      float buttonWidth = 10 * Characters(buttons[i].first);
      layout.buttons.push_back({x + w / 2 - buttonWidth / 2, y + 50 + rowHeight * static_cast<float>(i), buttonWidth,
                                rowHeight});
    }
  }
  return layout;
}

}  // namespace haulhold
