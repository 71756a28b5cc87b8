/*
 * Shows and hides a hint by switching its game object on and off. The icon's pulse follows that
 * switch through OnEnable and OnDisable, while the canvas group's alpha carries the fades. Tweens
 * are filed under the component they change, so each new one first kills what runs on the same
 * canvas group or icon.
 */
#include "game/characters/movement_view.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "input/input_controller.h"

namespace haulhold {

namespace {
constexpr float kFadeTime = 0.3f;
}

bool MovementView::IsShow() const { return gameObject().ActiveSelf(); }

void MovementView::Start() {
  if (autohide) HideNow();
}

void MovementView::OnEnable() { StartAnimation(); }

void MovementView::OnDisable() { StopAnimation(); }

void MovementView::Update() {
  const InputController* input = InputController::Instance();
  if (hideOnClick && input && input->GetPointerDown()) Hide();
}

// Hide's completion callback holds this object's pointer, so its tween must not outlive the
// component.
void MovementView::OnDestroy() {
  auto& tweens = scene().Module<engine::Tweens>();
  if (canvasGroup) tweens.Kill(canvasGroup.Get());
  if (icon) tweens.Kill(icon.Get());
}

void MovementView::StartAnimation() {
  if (!icon) return;
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(icon.Get());
  tweens.CreateSequence()
      .Append(engine::Fade(tweens, *icon, iconAlpha.x, iconAnimDuration))
      .Append(engine::Fade(tweens, *icon, iconAlpha.y, iconAnimDuration))
      .SetLoops(-1);
}

void MovementView::StopAnimation() {
  if (!icon) return;
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(icon.Get());
  // The killed pulse may leave the alpha anywhere between x and y; this brings it to y.
  engine::Fade(tweens, *icon, iconAlpha.y, iconAnimDuration);
}

void MovementView::Hide() {
  if (!canvasGroup) return;
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(canvasGroup.Get());
  engine::Fade(tweens, *canvasGroup, 0, kFadeTime).OnComplete([this] { gameObject().SetActive(false); });
}

void MovementView::HideNow() {
  gameObject().SetActive(false);
  StopAnimation();
}

void MovementView::Show() {
  gameObject().SetActive(true);
  if (!canvasGroup) return;
  canvasGroup->alpha = 0;
  auto& tweens = scene().Module<engine::Tweens>();
  // A fade-out from Hide may still be running; left alive, it would end by deactivating the object
  // just shown.
  tweens.Kill(canvasGroup.Get());
  engine::Fade(tweens, *canvasGroup, 1, kFadeTime);
}

}  // namespace haulhold
