#pragma once
// The windows that take over when a level ends. The completed window shows the level's
// caption and gold reward; claiming pays it, runs the figure down while the gold counts
// up, and leads to the chest window on chest levels or straight to the next level.
// The game-over window's next button goes on to the next level. StarsView shows up
// to three stars against thresholds.
//
// The completed window's buttons are signed and armed for the layout it shows: in the
// shop layout (prepared before the window opens) next goes on without a reward and the
// shop button is live; opening the window does not undo that.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"
#include "ui/ui_window.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace haulhold {

class HyperCasualButton;

class CompletedWindow : public engine::SceneSingleton<CompletedWindow, UIWindow> {
 public:
  CompletedWindow() = default;
  CompletedWindow(const CompletedWindow&) = default;

  engine::Ref<HyperCasualButton> claimButton;
  engine::Ref<HyperCasualButton> multiRewardButton;
  engine::Ref<engine::Text> multiRewardButtonMultiplier;
  engine::Ref<HyperCasualButton> shopButton;
  engine::Ref<HyperCasualButton> nextButton;
  engine::Ref<engine::RectTransform> rewardGroup;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Image> coin;
  engine::Ref<engine::RectTransform> itemGroup;
  // Every Nth completed level offers the shop layout instead of the claim; 0: never.
  int shopLayoutEachNthLevel = 0;

  enum class Layout { Claim, MultiReward, Shop };
  Layout CurrentLayout() const { return layout_; }

  // The captions of the level just completed: "BONUS LEVEL" or "LEVEL n", "+reward".
  void UpdateInfo();
  // The shop layout on every shopLayoutEachNthLevel-th level, else the claim layout.
  void CalculateType();
  void SetClaim();
  void SetMultiReward();
  // Also makes the next button go on without a reward.
  void SetShop();
  void InitializeMultiRewardButton();
  void ActivateAllButtons();
  void DeactivateAllButtons();

  void OnClaimButtonClick();
  void OnNextButtonClick();
  void OnMultiRewardButtonClick();
  void OnShopButtonClick();
  void OnFinishButtonClick();
  void PlayRewardAnimations();
  // The chest window on a chest level; else closed, the dimmer out, the next level.
  void OnClose();

  void CloseAnimated() override;

 protected:
  void Open() override;
  void SignEvents() override;
  void RemoveEvents() override;

 private:
  void Show(bool reward, bool item, bool claim, bool multi, bool shop, bool next);

  Layout layout_ = Layout::Claim;
};

class GameOverWindow : public engine::SceneSingleton<GameOverWindow, UIWindow> {
 public:
  GameOverWindow() = default;
  GameOverWindow(const GameOverWindow&) = default;

  // Shown or hidden only; it does nothing.
  engine::Ref<HyperCasualButton> continueButton;
  engine::Ref<HyperCasualButton> nextButton;

  void OnNextButtonClick();
  void SetVideo();
  void SetNoVideo();

 protected:
  void Open() override;
  void Close() override;
  void SignEvents() override;
  void RemoveEvents() override;
};

class StarView : public engine::Component {
 public:
  // The star's picture: the first child of its object, found when created.
  engine::Ref<engine::RectTransform> icon;

  bool IsVisible() const { return isVisible_; }
  void Show(float duration);
  void Hide(float duration);
  void Reset() { Hide(0); }

  void Awake() override;

 private:
  bool isVisible_ = false;
};

class StarsView : public engine::Component {
 public:
  std::vector<engine::Ref<StarView>> stars;
  // The normalized value each star needs (at least three).
  std::vector<float> starsThershold;

  const std::vector<engine::Ref<StarView>>& Stars() const { return stars; }
  // Each of the first three stars whose threshold the value passes (strictly).
  void ShowStars(float normalizedValue);
  void ShowStar(int index);
  void HideStar(int index);
  void ResetStars();
};

}  // namespace haulhold
