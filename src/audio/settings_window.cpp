/*
 * Shows the sound and vibration states by swapping button sprites, dims the screen while open and
 * returns to the main menu on close. Buttons and the other windows may be absent; each step is
 * then skipped.
 */
#include "audio/settings_window.h"

#include "ui/hyper_casual_button.h"
#include "ui/main_menu.h"
#include "ui/ui.h"

namespace haulhold {

void SettingsWindow::Open() {
  if (UI* ui = UI::Instance()) ui->ShowDimmer();
}

void SettingsWindow::Close() {
  if (UI* ui = UI::Instance()) ui->HideDimmer();
}

void SettingsWindow::SignEvents() {
  if (closeButton) closeButton->OnClickUp().AddListener(this, &SettingsWindow::OnClose);
}

// Clears every listener of the button's click, including those added elsewhere.
void SettingsWindow::RemoveEvents() {
  if (closeButton) closeButton->OnClickUp().RemoveAllListeners();
}

void SettingsWindow::OnClose() {
  if (MainMenu* menu = MainMenu::Instance()) menu->OpenAnimated();
  // A second click then does nothing until SignEvents runs again.
  if (closeButton) closeButton->OnClickUp().RemoveListener(this, &SettingsWindow::OnClose);
}

void SettingsWindow::DisplaySoundsOn() {
  if (soundsButton) soundsButton->SetFirstSprite(soundsOn);
}
void SettingsWindow::DisplaySoundsOff() {
  if (soundsButton) soundsButton->SetFirstSprite(soundsOff);
}
void SettingsWindow::DisplayVibroOn() {
  if (vibroButton) vibroButton->SetFirstSprite(vibroOn);
}
void SettingsWindow::DisplayVibroOff() {
  if (vibroButton) vibroButton->SetFirstSprite(vibroOff);
}

}  // namespace haulhold
