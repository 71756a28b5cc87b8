/*
 * Shows or hides the hint group from the level state and the pointer, and moves the finger while
 * nobody touches the scene. Each update first reads the pointer, which may end the hint for good
 * by setting dragged_, then applies visibility, then either hands the finger over to its own
 * following or sweeps it.
 */
#include "ui/drag_hint.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/level_controller.h"
#include "input/input_controller.h"
#include "ui/finger.h"

namespace haulhold {

bool DragHint::IsShown() const {
  LevelController* levels = LevelController::Instance();
  return !dragged_ && levels && levels->IsOnLevel && levels->CurrentLevel == level;
}

void DragHint::Start() {
  if (group) group->SetActive(false);
}

void DragHint::Update() {
  InputController* input = InputController::Instance();
  const bool shown = IsShown();
  if (input && shown) {
    const engine::Vector3 p = input->PointerPosition();
    if (input->GetPointerHeldOnScene()) {
      // Only the first held frame sets the origin, so the distance is measured from where the
      // press began.
      if (!pressing_) pressedAt_ = {p.x, p.y};
      pressing_ = true;
      if ((engine::Vector2{p.x, p.y} - pressedAt_).magnitude() > dragDistance) dragged_ = true;
    } else {
      pressing_ = false;
    }
  }
  // Asked again because the drag may just have been recognised; the group then hides in this same
  // frame.
  const bool show = IsShown();
  if (group && group->ActiveSelf() != show) group->SetActive(show);
  if (!show || !finger) return;
  // Touching: the finger follows; untouched: it shows the drag.
  finger->isEnabled = pressing_;
  if (pressing_ || !finger->rectTransform) return;
  sweep_ += static_cast<float>(time().unscaledDeltaTime);
  // Half a cosine wave eases both turns: t is 0 at the start, 1 after sweepTime and 0 again after
  // twice that.
  const float t = 0.5f - 0.5f * std::cos(sweep_ / sweepTime * 3.14159265f);
  engine::Vector2 screen{1080, 1920};
  if (finger->canvas) screen = finger->canvas->ScreenSize() / finger->canvas->ScaleFactor();
  const engine::Vector2 at = sweepFrom + (sweepTo - sweepFrom) * t;
  finger->rectTransform->SetAnchoredPosition({at.x * screen.x, at.y * screen.y});
}

}  // namespace haulhold
