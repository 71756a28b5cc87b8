#pragma once
// The game's sound effects and the saved sound switch ("isSoundEnabled"). It plays one
// effect when a level is completed and one when a reward is paid, offers the fireworks
// effect to the scene, and turns its sound off by switching its own object off: its
// listeners go (its disabled step) and every source under it falls silent.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"

namespace engine {
class AudioSource;
}

namespace haulhold {

class SoundEffect;

class SoundManager : public engine::SceneSingleton<SoundManager> {
 public:
  SoundManager() = default;
  SoundManager(const SoundManager&) = default;

  // For effects whose object has no source of its own.
  engine::Ref<engine::AudioSource> sfxAudioSource;
  engine::Ref<SoundEffect> levelComplete;
  engine::Ref<SoundEffect> fireworks;
  engine::Ref<SoundEffect> coins;
  bool IsSoundEnabled = true;

  engine::AudioSource* SfxAudioSource() const { return sfxAudioSource.Get(); }

  void OnLevelComplete();
  void OnReward();
  // Nothing while the sound is off.
  void OnFireworksPlay();
  // The default save's handler: loads the switch and shows it on the settings window.
  void InitializeSounds();
  void EnableSound();
  void DisableSound();
  // Flips the switch, shows it and saves it.
  void ToggleSounds();
  void SubscribeEvents();
  void UnsubscribeEvents();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace haulhold
