/*
 * Routes each haptic pattern through Trigger, which tests the switch and the cool-down. Update
 * runs that cool-down out. InitializeVibro loads the switch once the default save is pulled, and
 * ToggleVibro changes it later.
 */
#include "audio/vibration_controller.h"

#include "audio/settings_window.h"
#include "engine/core/time.h"
#include "save/kovo.h"

namespace haulhold {

using Halvory::Kovo::Kovo;

void VibrationController::Awake() { Kovo::OnDefaultSavePulled().Add(this, &VibrationController::InitializeVibro); }

void VibrationController::Update() {
  // May end just below zero, which Trigger takes as ready: 0.05 with steps of 0.02 goes 0.03,
  // 0.01, -0.01.
  if (currentDelay > 0) currentDelay -= static_cast<float>(time().deltaTime);
}

void VibrationController::InitializeVibro() {
  IsVibroEnabled = Kovo::Load<bool>("isVibroEnabled", true);
  if (SettingsWindow* settings = SettingsWindow::Instance()) {
    if (IsVibroEnabled) {
      settings->DisplayVibroOn();
    } else {
      settings->DisplayVibroOff();
    }
  }
}

void VibrationController::ToggleVibro() {
  SettingsWindow* settings = SettingsWindow::Instance();
  if (IsVibroEnabled) {
    if (settings) settings->DisplayVibroOff();
    IsVibroEnabled = false;
  } else {
    if (settings) settings->DisplayVibroOn();
    IsVibroEnabled = true;
  }
  Kovo::Save("isVibroEnabled", IsVibroEnabled);
}

void VibrationController::Trigger(engine::HapticType type) {
  if (!IsVibroEnabled || currentDelay > 0) return;
  scene().Module<engine::Haptics>().Play(type);
  // Set only when a pattern is played, so refused triggers don't prolong the wait.
  currentDelay = delay;
}

}  // namespace haulhold
