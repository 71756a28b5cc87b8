// The autopilot between levels: the windows, played through taps at their buttons.
#include "audio/settings_window.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "scene/autopilot.h"
#include "ui/chest.h"
#include "ui/hyper_casual_button.h"
#include "ui/main_menu.h"
#include "ui/result_windows.h"
#include "ui/shop_unlocks.h"
#include "ui/shop_window.h"
#include "ui/spinning_slot_window.h"

namespace haulhold {

namespace {

// Open, and no longer fading in: what a person would wait for before tapping.
bool Shown(const UIWindow* window) {
  return window && window->IsOpen() && window->canvasGroup && window->canvasGroup->alpha >= 1;
}

bool Pressable(const engine::Ref<HyperCasualButton>& button) {
  const HyperCasualButton* b = button.Get();
  return b && b->gameObject().ActiveInHierarchy() && b->isInteractive;
}

}  // namespace

const engine::Component* Autopilot::WantedButton(std::string& what) const {
  struct Choice {
    const UIWindow* window;
    const engine::Ref<HyperCasualButton>* button;
    const char* what;
  };
  std::vector<Choice> choices;
  // A look it can afford: into the shop from the main menu, unlock, claim, out again.
  const ShopUnlocks* unlocks = ShopUnlocks::Instance();
  const bool canUnlock = unlocks && unlocks->CanUnlock();
  if (const SpinningSlotWindow* w = SpinningSlotWindow::Instance()) choices.push_back({w, &w->claimButton, "claim the look"});
  if (const ShopWindow* w = ShopWindow::Instance()) {
    if (canUnlock) choices.push_back({w, &w->unlockButton, "unlock a look"});
    choices.push_back({w, &w->closeButton, "close the shop"});
  }
  engine::Ref<HyperCasualButton> menuShop;
  if (const MainMenu* w = MainMenu::Instance()) {
    if (const engine::Transform* t = canUnlock ? w->transform().Find("ShopButton") : nullptr)
      menuShop = t->gameObject().GetComponent<HyperCasualButton>();
    if (menuShop) choices.push_back({w, &menuShop, "open the shop"});
    choices.push_back({w, &w->tapToPlayButton, "tap to play"});
  }
  if (const CompletedWindow* w = CompletedWindow::Instance()) {
    choices.push_back({w, &w->claimButton, "claim the reward"});
    choices.push_back({w, &w->multiRewardButton, "claim the reward times the multiplier"});
    choices.push_back({w, &w->nextButton, "go on"});
  }
  if (const ChestWindow* w = ChestWindow::Instance()) {
    choices.push_back({w, &w->openButton, "open the chest"});
    choices.push_back({w, &w->claimButton, "claim the chest's gold"});
  }
  if (const GameOverWindow* w = GameOverWindow::Instance()) choices.push_back({w, &w->nextButton, "go on after the loss"});
  if (const SettingsWindow* w = SettingsWindow::Instance()) choices.push_back({w, &w->closeButton, "close the settings"});
  for (const Choice& c : choices)
    if (Shown(c.window) && Pressable(*c.button)) {
      what = engine::Format("{0} on {1}", c.what, c.window->gameObject().Name());
      return c.button->Get();
    }
  return nullptr;
}

void Autopilot::PlayWindows() {
  std::string what;
  const engine::Component* wanted = WantedButton(what);
  if (wanted != seen_.Get()) {
    // A new button to press: look at it for a moment first.
    seen_ = const_cast<engine::Component*>(wanted);
    seenAt_ = time().unscaledTime;
    return;
  }
  if (!wanted || time().unscaledTime - seenAt_ < reactionTime) return;
  const auto& button = static_cast<const HyperCasualButton&>(*wanted);
  const engine::RectTransform* face = button.baseRect ? button.baseRect.Get() : &engine::RectTransform::Of(button.gameObject());
  const engine::Vector2 at = face->ScreenRect().center();
  engine::Log::Debug(engine::Format("Autopilot {0:F1} s: tap at ({1:F0}, {2:F0}) to {3}", time().time, at.x, at.y, what));
  Press(at);
  tapping_ = true;
  // The same button again (a claim still on screen) waits as long once more.
  seen_ = nullptr;
}

}  // namespace haulhold
