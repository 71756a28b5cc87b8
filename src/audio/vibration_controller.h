#pragma once
// Short haptic patterns, one trigger per preset, behind the saved vibration switch
// ("isVibroEnabled") and a cool-down shared by all triggers: a pattern plays only
// when the switch is on and the last one's cool-down has run out (game time); a
// refused trigger is not queued. It listens to the default-save event from its
// creation, so a saved "off" holds whatever the order of the first frame's steps.
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "engine/services/haptics.h"

namespace haulhold {

class VibrationController : public engine::SceneSingleton<VibrationController> {
 public:
  VibrationController() = default;
  VibrationController(const VibrationController& other) : SceneSingleton(other), delay(other.delay) {}

  // Seconds of cool-down after each pattern.
  float delay = 0.05f;
  float currentDelay = 0;
  bool IsVibroEnabled = true;

  void InitializeVibro();
  // Flips the switch, shows it and saves it.
  void ToggleVibro();
  void EnableVibro() { IsVibroEnabled = true; }
  void DisableVibro() { IsVibroEnabled = false; }

  void TriggerSelection() { Trigger(engine::HapticType::Selection); }
  void TriggerSuccess() { Trigger(engine::HapticType::Success); }
  void TriggerWarning() { Trigger(engine::HapticType::Warning); }
  void TriggerFailure() { Trigger(engine::HapticType::Failure); }
  void TriggerLightImpact() { Trigger(engine::HapticType::LightImpact); }
  void TriggerMediumImpact() { Trigger(engine::HapticType::MediumImpact); }
  void TriggerHeavyImpact() { Trigger(engine::HapticType::HeavyImpact); }

  void Awake() override;
  void Update() override;

 private:
  void Trigger(engine::HapticType type);
};

}  // namespace haulhold
