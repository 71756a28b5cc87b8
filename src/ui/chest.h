#pragma once
// The chest that follows every few levels: a shaking chest with an open and a skip
// button; opening reveals a fresh gold draw with fireworks and offers a claim, which
// runs the figure down, pays the gold and, after a short pause, goes on to the next
// level. Skipping goes on at once without a reward.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"
#include "ui/shop_controller.h"
#include "ui/ui_window.h"

namespace engine {
class Animator;
class RectTransform;
class Text;
}  // namespace engine

namespace haulhold {

class HyperCasualButton;

// The chest model: its animator plays "Shake", "Open" and "Closed".
class Chest : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  // Gold: [x, y).
  IntRange reward{150, 200};
  uint64_t LastRewardAmount = 0;

  // Shown and shaking, with a first draw.
  void Activate();
  void Open();
  // A new draw from the same range.
  void SetReward();
  void Deactivate();

 private:
  void Play(const char* state);
};

class ChestWindow : public engine::SceneSingleton<ChestWindow, UIWindow> {
 public:
  static constexpr float kRevealDelay = 0.7f;
  static constexpr float kCloseDelay = 1.5f;

  ChestWindow() = default;
  ChestWindow(const ChestWindow&) = default;

  engine::Ref<HyperCasualButton> claimButton;
  engine::Ref<HyperCasualButton> openButton;
  engine::Ref<HyperCasualButton> nextButton;
  engine::Ref<haulhold::Chest> chest;
  engine::Ref<engine::RectTransform> rewardGroup;
  engine::Ref<engine::Text> chestRewardText;

  // The closed chest: open and next.
  void SetOpen();
  // The opened chest: the reward and claim.
  void SetClaim();
  void ActivateAllButtons();
  void DeactivateAllButtons();
  void OnOpenButtonClick();
  void OnClaimButtonClick();
  void OnNextButtonClick();
  // Closed at once, the dimmer out, the next level.
  void OnClose();

 protected:
  void Open() override;
  void SignEvents() override;
  void RemoveEvents() override;

 private:
  void Reveal();
};

// A window type of its own with nothing added.
class NineChestRewardWindow : public UIWindow {};

}  // namespace haulhold
