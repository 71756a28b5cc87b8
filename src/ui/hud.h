#pragma once
// The HUD, shown while a level is played: it counts the wood, stone and brick items
// the player's character carries (a counter hides at 0), also while it is closed.
// HUDPrice shows an amount and can hide itself at 0 or less.
#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"
#include "ui/ui_window.h"

namespace engine {
class Text;
}

namespace haulhold {

class PriceTagItem;
class ProgressBar;

class HUD : public engine::SceneSingleton<HUD, UIWindow> {
 public:
  HUD() = default;
  HUD(const HUD&) = default;

  engine::Ref<engine::Text> levelText;
  engine::Ref<haulhold::ProgressBar> progressBar;
  engine::Ref<PriceTagItem> backpackItemWood;
  engine::Ref<PriceTagItem> backpackItemStone;
  engine::Ref<PriceTagItem> backpackItemBrick;

  haulhold::ProgressBar* ProgressBar() const { return progressBar.Get(); }
  void BackpackItems(uint64_t wood, uint64_t stone, uint64_t bricks);
  void BackpackItems(std::array<int, 3> itemsCount);
  // Called as levels load and reset; the HUD shows nothing of them.
  void UpdateLevel() {}
  void SetNormal() {}
  void SetBonus();
  void Player_OnBackpackChanged();

  void Awake() override;
  // Listens to the player's backpack; keeps the state the scene gave it (no open or close).
  void Start() override;
  void OnDestroy() override;
};

class HUDPrice : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  // Hidden while the amount is 0 or less.
  bool autoHide = false;
  // The same, but only until an amount above 0 has once been shown.
  bool autoHideOnStart = false;
  bool wasShown = false;

  void SetText(int amount);
  void Show();
  void Hide();
  void EnableAutoHide();
  void DisableAutoHide() { autoHide = false; }
  void EnableAutoHideOnStart();
  void DisableAutoHideOnStart() { autoHideOnStart = false; }

 private:
  // The amount the text shows; 0 for a text that is no whole number.
  long long ShownAmount() const;
  void ShowFor(long long amount);
};

}  // namespace haulhold
