#pragma once
// The main menu, shown between levels: the number of the level about to be played, a
// tap-to-play button that starts it as soon as the finger touches it, and the way to
// the settings window.
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"
#include "ui/ui_window.h"

namespace engine {
class Text;
}

namespace haulhold {

class HyperCasualButton;

class MainMenu : public engine::SceneSingleton<MainMenu, UIWindow> {
 public:
  MainMenu() = default;
  MainMenu(const MainMenu&) = default;

  engine::Ref<HyperCasualButton> tapToPlayButton;
  engine::Ref<HyperCasualButton> settingsButton;
  engine::Ref<engine::Text> levelText;

  // The level flow's current level number.
  void UpdateInfo();
  void OnTapToPlayButtonClick();
  void OnSettingsButtonClick();

 protected:
  void SignEvents() override;
  void RemoveEvents() override;
};

}  // namespace haulhold
