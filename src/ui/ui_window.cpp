/*
 * Switches windows between open and closed, animates the change and uses a shared event so that
 * opening one closes the rest. Both ways of opening end in MarkOpen. The open flag and the hooks
 * change at the start of an animation, not at its end, so a closing window already counts as
 * closed while it is still visible.
 */
#include "ui/ui_window.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene_static.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace haulhold {

namespace {
engine::SceneStatic<engine::Event<engine::Component*>> onOpen;
}

// Runs from 0 at x = 0 to 1 at x = 1 and overshoots between: x = 0.5 gives about 1.088.
float EaseOutBack(float x) {
  constexpr float c1 = 1.70158f;
  constexpr float c3 = c1 + 1;
  const float t = x - 1;
  return t * t * (t * c3 + c1) + 1;
}

engine::Event<engine::Component*>& UIWindow::OnOpen() { return *onOpen; }

void UIWindow::Awake() {
  canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
  baseRect = gameObject().GetComponent<engine::RectTransform>();
  OnOpen().Add(this, &UIWindow::OnWindowOpened);
}

void UIWindow::Start() {
  if (closeOnStart) {
    CloseNow();
  } else {
    OpenNow();
  }
}

void UIWindow::OnDestroy() {
  OnOpen().RemoveAll(this, &UIWindow::OnWindowOpened);
  RemoveEvents();
}

void UIWindow::OnWindowOpened(engine::Component* opened) {
  // The opener hears its own event too and must not close itself; windows already closed have
  // nothing to do.
  if (opened != this && isOpen_) CloseAnimated();
}

void UIWindow::MarkOpen() {
  // Already open: its listeners are signed; take them off first so each stays once.
  if (isOpen_) RemoveEvents();
  isOpen_ = true;
  // Raised before this window's own hooks, so the others have dropped their listeners and run
  // Close by the time SignEvents and Open run.
  OnOpen().Raise(this);
  SignEvents();
  Open();
}

void UIWindow::OpenNow() {
  // Activation comes first in both open methods, since StartMenuAnimation does nothing on an
  // inactive object.
  gameObject().SetActive(true);
  // A running animation would overwrite the alpha and scale set below on its next frame.
  StopMenuAnimation();
  if (canvasGroup) canvasGroup->alpha = 1;
  if (baseRect) baseRect->transform().SetLocalScale(engine::Vector3::one());
  MarkOpen();
}

void UIWindow::OpenAnimated() {
  gameObject().SetActive(true);
  StartMenuAnimation(1, engine::Vector3::one());
  MarkOpen();
}

void UIWindow::CloseNow() {
  StopMenuAnimation();
  if (canvasGroup) canvasGroup->alpha = 0;
  if (baseRect) baseRect->transform().SetLocalScale(engine::Vector3::one() * kClosedScale);
  gameObject().SetActive(false);
  isOpen_ = false;
  // Also reached by a window that was never opened, through closeOnStart, so overrides of
  // RemoveEvents and Close must cope with nothing being signed.
  RemoveEvents();
  Close();
}

void UIWindow::CloseAnimated() {
  StartMenuAnimation(0, engine::Vector3::one() * kClosedScale);
  isOpen_ = false;
  RemoveEvents();
  Close();
}

void UIWindow::StartMenuAnimation(float endAlpha, engine::Vector3 endScale) {
  StopMenuAnimation();
  // A window already put away has nothing to animate.
  if (!gameObject().ActiveInHierarchy()) return;
  menuAnimation_ = StartRoutine(MenuAnimation(endAlpha, endScale));
}

void UIWindow::StopMenuAnimation() {
  if (menuAnimation_) StopRoutine(menuAnimation_);
  menuAnimation_ = {};
}

engine::Routine UIWindow::MenuAnimation(float endAlpha, engine::Vector3 endScale) {
  float elapsed = 0;
  // Starting from the current values lets an animation reversed halfway continue without a jump.
  const float startAlpha = canvasGroup ? canvasGroup->alpha : 1;
  const engine::Vector3 startScale = baseRect ? baseRect->transform().LocalScale() : engine::Vector3::one();
  while (elapsed < animTime) {
    // Unscaled time keeps windows moving while the game's time scale is 0.
    elapsed += static_cast<float>(time().unscaledDeltaTime);
    // The clamp cuts off the overshoot, so a 0.3 second animation reaches its end values after
    // about 0.11 seconds and holds them.
    const float e = std::clamp(EaseOutBack(elapsed / animTime), 0.0f, 1.0f);
    if (canvasGroup) canvasGroup->alpha = startAlpha + e * (endAlpha - startAlpha);
    if (baseRect) baseRect->transform().SetLocalScale(startScale + (endScale - startScale) * e);
    co_await engine::NextFrame();
  }
  // After a fade to 0 the object is switched off only here, once the last step has been shown.
  if (canvasGroup && canvasGroup->alpha <= 0) gameObject().SetActive(false);
}

}  // namespace haulhold
