#pragma once
// Start-up: once the save library has pulled the default save (after the level number
// and the catalogue place are loaded: their handlers are added first), it fixes the
// frame rate, decides whether the first level is a bonus level and prepares it.
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"

namespace haulhold {

class GameManager : public engine::SceneSingleton<GameManager> {
 public:
  GameManager() = default;
  GameManager(const GameManager& other) : SceneSingleton(other) {}

  void Kovo_OnDefaultSavePulled();
  // Vertical sync off, 60 frames per second.
  void SetQuality();

  void Awake() override;
};

}  // namespace haulhold
