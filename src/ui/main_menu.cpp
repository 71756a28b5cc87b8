/*
 * Connects the menu's two buttons to the level flow and the settings window. Each handler does its
 * work and then unsubscribes itself, so its button does not call it again until SignEvents has
 * run.
 */
#include "ui/main_menu.h"

#include <string>

#include "audio/settings_window.h"
#include "engine/ui/text.h"
#include "game/flow/level_controller.h"
#include "ui/hyper_casual_button.h"

namespace haulhold {

void MainMenu::UpdateInfo() {
  // Without a level controller the text keeps its previous number.
  LevelController* levels = LevelController::Instance();
  if (levelText && levels) levelText->text = std::to_string(levels->CurrentLevel);
}

void MainMenu::SignEvents() {
  if (tapToPlayButton) tapToPlayButton->OnClickDown().AddListener(this, &MainMenu::OnTapToPlayButtonClick);
  if (settingsButton) settingsButton->OnClickUp().AddListener(this, &MainMenu::OnSettingsButtonClick);
}

void MainMenu::RemoveEvents() {
  // Clears the event's whole listener list, including any added by other code.
  if (tapToPlayButton) tapToPlayButton->OnClickDown().RemoveAllListeners();
  if (settingsButton) settingsButton->OnClickUp().RemoveAllListeners();
}

void MainMenu::OnTapToPlayButtonClick() {
  if (LevelController* levels = LevelController::Instance()) levels->StartLevel();
  if (tapToPlayButton) tapToPlayButton->OnClickDown().RemoveListener(this, &MainMenu::OnTapToPlayButtonClick);
}

void MainMenu::OnSettingsButtonClick() {
  if (SettingsWindow* settings = SettingsWindow::Instance()) settings->OpenAnimated();
  if (settingsButton) settingsButton->OnClickUp().RemoveListener(this, &MainMenu::OnSettingsButtonClick);
}

}  // namespace haulhold
