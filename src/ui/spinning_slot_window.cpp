/*
 * Plays the slot's spin as one routine on unscaled time: fast passes, a slow landing, then the
 * reveal. The caller hides the claim button with SetSpin before calling Spin and brings it back
 * with SetClaim when the spin completes, as ShopWindow and ShopUnlocks do between them. spinCor is
 * both the running routine and the id of its later fades, so cutting a spin short takes a stop of
 * the routine and a kill of the tweens.
 */
#include "ui/spinning_slot_window.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_tweens.h"
#include "ui/hyper_casual_button.h"
#include "ui/shop_item.h"
#include "ui/shop_window.h"
#include "util/utilities.h"

namespace haulhold {

// 2 s of spin in passes of 0.5 s gives 4; 1.25 s gives 2.5, rounded to 2. A loopTime of 0 or less
// gives no fast passes and avoids the division.
int SpinLoops(float spinTime, float loopTime) {
  if (loopTime <= 0) return 0;
  return static_cast<int>(std::nearbyint(spinTime / loopTime));  // the default rounding: halves to even
}

float EaseOutCubic(float x) {
  const float t = x - 1;
  return 1 + t * t * t;
}

void SpinningSlotWindow::Awake() {
  UIWindow::Awake();
  // Remembered before the first spin, which fades the base out and swaps the picture; later spins
  // restore both from here.
  if (itemBase) initialItemBaseAlpha = itemBase->color.a;
  if (itemImage) questionSprite = itemImage->sprite;
}

void SpinningSlotWindow::Update() {
  if (rotateHighlight && itemHighlight)
    itemHighlight->transform().Rotate({0, 0, kHighlightTurn * static_cast<float>(time().unscaledDeltaTime)});
}

void SpinningSlotWindow::SignEvents() {
  if (claimButton) claimButton->OnClickUp().AddListener(this, &SpinningSlotWindow::OnClaimButtonClick);
}

void SpinningSlotWindow::RemoveEvents() {
  if (claimButton) claimButton->OnClickUp().RemoveAllListeners();
}

void SpinningSlotWindow::Open() {
  if (claimButton) claimButton->Activate();
}

void SpinningSlotWindow::SetSpin() {
  if (claimButton) claimButton->gameObject().SetActive(false);
}

void SpinningSlotWindow::SetClaim() {
  if (claimButton) claimButton->gameObject().SetActive(true);
}

void SpinningSlotWindow::ActivateAllButtons() {
  if (claimButton) claimButton->Activate();
}

void SpinningSlotWindow::DeactivateAllButtons() {
  if (claimButton) claimButton->Deactivate();
}

void SpinningSlotWindow::OnClaimButtonClick() {
  if (ShopWindow* shop = ShopWindow::Instance()) shop->OpenNow();
  if (claimButton) {
    claimButton->Deactivate();
    // Taken off after one tap so that a second does not open the shop again; SignEvents adds it.
    claimButton->OnClickUp().RemoveListener(this, &SpinningSlotWindow::OnClaimButtonClick);
  }
}

void SpinningSlotWindow::Spin(Buyable* item, std::function<void()> onComplete) {
  if (spinCor) {
    // A spin stopped here never runs its onComplete.
    StopRoutine(spinCor);
    // Its fades belong to it: they would go on writing over the new spin.
    scene().Module<engine::Tweens>().Kill(spinCor);
    // The blur's fade does not carry the spinCor id, so it is killed through its own handle.
    blurFade_.Kill();
  }
  spinCor = StartRoutine(SpinRoutine(item, std::move(onComplete)));
}

void SpinningSlotWindow::SetReel(float position) {
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(position);
}

engine::Routine SpinningSlotWindow::SpinRoutine(engine::Ref<Buyable> item, std::function<void()> onComplete) {
  auto& tweens = scene().Module<engine::Tweens>();
  // Undoes what an earlier spin left behind: faded base and frame, an enlarged prize picture and a
  // lit glow.
  SetReel(0);
  if (itemStroke) Utilities::ChangeAlpha(*itemStroke, 1);
  if (itemBase) Utilities::ChangeAlpha(*itemBase, initialItemBaseAlpha);
  if (itemHighlight) Utilities::ChangeAlpha(*itemHighlight, 0);
  if (itemImage) {
    Utilities::ChangeAlpha(*itemImage, 1);
    itemImage->transform().SetLocalScale(engine::Vector3::one());
    itemImage->sprite = questionSprite;
  }
  rotateHighlight = false;
  if (blur) Utilities::ChangeAlpha(*blur, 0);

  const int loops = SpinLoops(spinTime, loopTime);
  // Four passes of 0.5 s give a fade of 1 s, so the blur is full halfway through them.
  if (blur) blurFade_ = engine::Fade(tweens, *blur, 1, loopTime * static_cast<float>(loops) * 0.5f).SetRealTime();

  for (int pass = 0; pass < loops; ++pass) {
    float elapsed = 0;
    while (elapsed <= loopTime) {
      elapsed += static_cast<float>(time().unscaledDeltaTime);
      // The last step of a pass overshoots loopTime, and the clamp holds the reel at 1. The excess
      // is dropped, so a pass lasts slightly longer than loopTime.
      SetReel(std::clamp(elapsed / loopTime, 0.0f, 1.0f));
      co_await engine::NextFrame();
    }
  }

  SetReel(0);
  blurFade_.Kill();
  if (blur) engine::Fade(tweens, *blur, 0, 0.25f).SetRealTime();
  float landing = 0;
  while (landing <= kLandingTime) {
    landing += static_cast<float>(time().unscaledDeltaTime);
    // Fast at first, then slowing: after 1 of the 2 s the ease gives 0.875 and the reel stands at
    // 0.4375, on its way to 0.5.
    SetReel(0.5f * std::clamp(EaseOutCubic(landing / kLandingTime), 0.0f, 1.0f));
    co_await engine::NextFrame();
  }

  // spinCor is assigned when StartRoutine returns; the landing waits at least one frame, so it is
  // set by now even with no fast passes.
  tweens.Kill(spinCor);
  for (const auto& part : {itemStroke, itemBase, itemImage})
    if (part) engine::Fade(tweens, *part, 0, kFadeTime).SetRealTime().SetId(spinCor);
  co_await engine::WaitForSecondsRealtime(kFadeTime);

  rotateHighlight = true;
  if (itemImage) {
    // Swapped while the picture is faded out. If the item is gone by now, the question mark fades
    // back in.
    if (item) itemImage->sprite = item->Image();
    engine::Fade(tweens, *itemImage, 1, kFadeTime).SetRealTime().SetId(spinCor);
    tweens.Scale(itemImage->transform(), kRevealScale, kFadeTime)
        .SetEase(engine::Ease::OutBack)
        .SetRealTime()
        .SetId(spinCor);
  }
  if (itemHighlight) engine::Fade(tweens, *itemHighlight, 1, kFadeTime).SetRealTime();
  co_await engine::WaitForSecondsRealtime(kFadeTime);

  if (onComplete) onComplete();
}

}  // namespace haulhold
