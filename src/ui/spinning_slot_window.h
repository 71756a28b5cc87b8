#pragma once
// The one-armed-bandit reel: a spin sweeps the reel through the items' pictures in fast
// passes while a motion blur fades in, decelerates it to the middle, puts the prize
// cell's question mark away and reveals the item won, growing, over a turning glow.
// All on real time. Its claim button, shown once the spin is over, returns to the shop.
#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "ui/ui_window.h"

namespace engine {
class Image;
class ScrollRect;
class Sprite;
}  // namespace engine

namespace haulhold {

class Buyable;
class HyperCasualButton;

class SpinningSlotWindow : public engine::SceneSingleton<SpinningSlotWindow, UIWindow> {
 public:
  // Degrees per second the glow turns once the item is revealed.
  static constexpr float kHighlightTurn = 50;
  static constexpr float kLandingTime = 2;
  static constexpr float kFadeTime = 0.2f;
  static constexpr float kRevealScale = 1.5f;

  SpinningSlotWindow() = default;
  SpinningSlotWindow(const SpinningSlotWindow& other)
      : SceneSingleton(other),
        claimButton(other.claimButton),
        scrollRect(other.scrollRect),
        loopTime(other.loopTime),
        spinTime(other.spinTime),
        blur(other.blur),
        itemBase(other.itemBase),
        itemStroke(other.itemStroke),
        itemImage(other.itemImage),
        itemHighlight(other.itemHighlight) {}

  engine::Ref<HyperCasualButton> claimButton;
  // The reel: the spin drives its vertical position (0 bottom, 1 top).
  engine::Ref<engine::ScrollRect> scrollRect;
  // Seconds of one full pass of the reel.
  float loopTime = 0.5f;
  // Wanted seconds of the fast passes together.
  float spinTime = 2;
  // Motion blur over the reel.
  engine::Ref<engine::Image> blur;
  // The prize cell: base, frame, picture, and the glow behind it.
  engine::Ref<engine::Image> itemBase;
  engine::Ref<engine::Image> itemStroke;
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Image> itemHighlight;
  // Taken when created: the base's alpha and the picture's sprite.
  float initialItemBaseAlpha = 1;
  bool rotateHighlight = false;
  std::shared_ptr<const engine::Sprite> questionSprite;
  // The running spin; also the key of its tweens.
  engine::RoutineHandle spinCor;

  // Stops a running spin (and its fades) and starts one that lands on `item`;
  // `onComplete`, when given, runs once the item is shown.
  void Spin(Buyable* item, std::function<void()> onComplete);
  bool IsSpinning() const { return static_cast<bool>(spinCor); }
  // The claim button hidden while spinning, shown after.
  void SetSpin();
  void SetClaim();
  void ActivateAllButtons();
  void DeactivateAllButtons();
  void OnClaimButtonClick();

  // The window's creation step first, then Instance and what it remembers.
  void Awake() override;
  void Update() override;

 protected:
  void Open() override;
  void SignEvents() override;
  void RemoveEvents() override;

 private:
  engine::Routine SpinRoutine(engine::Ref<Buyable> item, std::function<void()> onComplete);
  void SetReel(float position);

  engine::TweenHandle blurFade_;
};

// The number of fast passes of a spin: spinTime / loopTime, halves to even.
int SpinLoops(float spinTime, float loopTime);
// 1 + (x - 1)^3.
float EaseOutCubic(float x);

}  // namespace haulhold
