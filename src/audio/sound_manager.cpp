/*
 * Ties game events to sound effects and keeps one switch in step in three places: IsSoundEnabled,
 * the object's active state and the settings window. The saved value comes in through
 * InitializeSounds once the default save is pulled, and ToggleSounds changes it afterwards.
 * OnEnable and OnDisable add and remove the event listeners, so the handlers for completed levels
 * and rewards don't test the switch themselves.
 */
#include "audio/sound_manager.h"

#include "audio/settings_window.h"
#include "audio/sound_effect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/buildings/currency_controller.h"
#include "game/flow/level_controller.h"
#include "save/kovo.h"

namespace haulhold {

using Halvory::Kovo::Kovo;

void SoundManager::Awake() { Kovo::OnDefaultSavePulled().Add(this, &SoundManager::InitializeSounds); }
void SoundManager::OnEnable() { SubscribeEvents(); }
void SoundManager::OnDisable() { UnsubscribeEvents(); }

void SoundManager::SubscribeEvents() {
  LevelController* levels = LevelController::Instance();
  CurrencyController* wallet = CurrencyController::Instance();
  // A missing controller is reported but stops nothing: the other one's listener is still added,
  // and the next OnEnable tries both again.
  if (!levels || !wallet) {
    engine::Log::Warning("SoundManager - the level controller and the wallet must be created before the sound manager");
  }
  if (levels) levels->OnLevelComplete.Add(this, &SoundManager::OnLevelComplete);
  if (wallet) wallet->OnReward.Add(this, &SoundManager::OnReward);
}

void SoundManager::UnsubscribeEvents() {
  if (LevelController* levels = LevelController::Instance())
    levels->OnLevelComplete.Remove(this, &SoundManager::OnLevelComplete);
  if (CurrencyController* wallet = CurrencyController::Instance()) wallet->OnReward.Remove(this, &SoundManager::OnReward);
}

void SoundManager::OnLevelComplete() {
  if (levelComplete) levelComplete->Play(1, false);
}

void SoundManager::OnReward() {
  if (coins) coins->Play(1, true);
}

void SoundManager::OnFireworksPlay() {
  // The switch is tested here because this is called directly, not through a listener that
  // OnDisable removes.
  if (IsSoundEnabled && fireworks) fireworks->Play(0.7f, true);
}

void SoundManager::InitializeSounds() {
  IsSoundEnabled = Kovo::Load<bool>("isSoundEnabled", true);
  SettingsWindow* settings = SettingsWindow::Instance();
  if (IsSoundEnabled) {
    if (settings) settings->DisplaySoundsOn();
    EnableSound();
  } else {
    if (settings) settings->DisplaySoundsOff();
    DisableSound();
  }
}

void SoundManager::EnableSound() {
  IsSoundEnabled = true;
  gameObject().SetActive(true);
}

void SoundManager::DisableSound() {
  IsSoundEnabled = false;
  gameObject().SetActive(false);
}

void SoundManager::ToggleSounds() {
  SettingsWindow* settings = SettingsWindow::Instance();
  if (IsSoundEnabled) {
    if (settings) settings->DisplaySoundsOff();
    DisableSound();
  } else {
    if (settings) settings->DisplaySoundsOn();
    EnableSound();
  }
  // Saved last, when EnableSound or DisableSound has already given IsSoundEnabled its new value.
  Kovo::Save("isSoundEnabled", IsSoundEnabled);
}

}  // namespace haulhold
