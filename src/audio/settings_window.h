#pragma once
// The window, opened from the main menu, that shows and switches sound and vibration.
// The sound and vibration buttons are wired to the switches in the scene; the window
// only shows their state (the sound manager and the vibration controller tell it) and
// goes back to the main menu on close.
#include <memory>

#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"
#include "ui/ui_window.h"

namespace engine {
class Sprite;
}

namespace haulhold {

class HyperCasualButton;

class SettingsWindow : public engine::SceneSingleton<SettingsWindow, UIWindow> {
 public:
  SettingsWindow() = default;
  SettingsWindow(const SettingsWindow&) = default;

  engine::Ref<HyperCasualButton> closeButton;
  engine::Ref<HyperCasualButton> soundsButton;
  engine::Ref<HyperCasualButton> vibroButton;
  std::shared_ptr<const engine::Sprite> soundsOn, soundsOff;
  std::shared_ptr<const engine::Sprite> vibroOn, vibroOff;

  void OnClose();
  void DisplaySoundsOn();
  void DisplaySoundsOff();
  void DisplayVibroOn();
  void DisplayVibroOff();

 protected:
  void Open() override;
  void Close() override;
  void SignEvents() override;
  void RemoveEvents() override;
};

}  // namespace haulhold
