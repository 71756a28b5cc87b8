#pragma once
// The per-frame link from input to the player's character: while enabled it steers
// with the joystick, stops paying at a press on the scene and starts paying into the
// building the character stands at when the pointer is released.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"

namespace haulhold {

class Character;

class PlayerController : public engine::SceneSingleton<PlayerController> {
 public:
  PlayerController() = default;
  PlayerController(const PlayerController&) = default;

  static PlayerController* Inctance() { return Instance(); }

  engine::Ref<Character> player;

  Character* Player() const { return player.Get(); }
  bool IsEnabled() const { return isEnabled_; }
  void SetIsEnabled(bool enabled) { isEnabled_ = enabled; }
  void Enable() { isEnabled_ = true; }
  void Disable() { isEnabled_ = false; }

  void Update() override;

 private:
  bool isEnabled_ = true;
};

}  // namespace haulhold
