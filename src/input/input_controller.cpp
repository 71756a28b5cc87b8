/*
 * Merges the first touch and the left mouse button into one pointer and sorts what it does into
 * flags. Each update first tests the blockers, which also switches the event system, then clears
 * and rebuilds the flags, then measures the mouse, and last looks for a swipe. The swipe step
 * reads both the held flags and the mouse movement, so it has to come last. Whether an action
 * belongs to the interface or the scene is asked of the event system at the moment the flag is
 * raised.
 */
#include "input/input_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"
#include "engine/ui/rect_transform.h"

namespace haulhold {

void InputController::Awake() {
  if (!eventSystem) eventSystem = engine::EventSystem::Current(scene());
  // Off until the first frame's blocker test or the enabling routine turns it on.
  DisableEventSystem();
}

void InputController::Start() { InitializeEventSystem(); }

void InputController::Update() {
  if (!IsBlocked()) {
    // Clearing comes before detecting, so in an unblocked frame a flag is up only if this pass
    // raised it.
    ResetInput();
    DetectInput();
  }
  // Runs in blocked frames too, so the first movement after a block covers one frame and not the
  // whole blocked time.
  GetMouseDelta();
  DetectSwipe();
}

engine::Input& InputController::input() const { return scene().Module<engine::Input>(); }

engine::Vector3 InputController::PointerPosition() const {
  engine::Input& in = input();
  if (in.TouchCount() > 0) {
    engine::Vector2 p = in.GetTouch(0).position;
    return {p.x, p.y, 0};
  }
  return in.MousePosition();
}

engine::Vector2 InputController::PointerNormalizedPosition() const {
  engine::Vector3 p = PointerPosition();
  const engine::Screen& screen = scene().screen();
  // A pointer at x = 270 on a screen 1080 wide gives 0.25.
  return {p.x / static_cast<float>(screen.width), p.y / static_cast<float>(screen.height)};
}

engine::Vector2 InputController::PointerDeltaPosition() const {
  engine::Input& in = input();
  if (in.TouchCount() > 0) return in.GetTouch(0).deltaPosition;
  // Measured by GetMouseDelta, so a caller that runs before it in the frame gets the previous
  // frame's movement.
  return mouseDeltaPosition;
}

engine::Vector3 InputController::ScreenToLocalCameraPosition(engine::Vector3 screenPoint, float zDistance,
                                                               const engine::Camera& camera) {
  // The z of the screen point is dropped; the depth comes from zDistance alone.
  engine::Vector3 world = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, zDistance});
  // In camera space a finger at rest keeps the same point while the camera moves, so camera motion
  // is not taken for a drag.
  return camera.transform().InverseTransformPoint(world);
}

bool InputController::IsBlocked() {
  if (blockers.empty()) {
    EnableEventSystem();
    return false;
  }
  std::vector<engine::RaycastResult> hits;
  if (engine::EventSystem* es = eventSystem.Get()) {
    engine::PointerEventData data;
    engine::Vector3 p = PointerPosition();
    data.position = {p.x, p.y};
    // Without an event system the hit list stays empty, so existing blockers then block
    // everywhere.
    es->RaycastAll(data, hits);
  }
  for (const engine::RaycastResult& hit : hits) {
    // All hits are searched, not just the topmost, so a blocker lying under another graphic still
    // lets input through. The hit must be the blocker's own object; one on its child does not
    // count.
    engine::GameObject* object = hit.gameObject.Get();
    bool onBlocker = std::any_of(blockers.begin(), blockers.end(), [object](const auto& blocker) {
      return object && blocker.Get() && &blocker->gameObject() == object;
    });
    if (onBlocker) {
      EnableEventSystem();
      return false;
    }
  }
  DisableEventSystem();
  return true;
}

void InputController::ResetInput() {
  getPointerDown_ = getPointerDownOnScene_ = getPointerDownOnUI_ = false;
  getPointerUp_ = getPointerUpOnScene_ = getPointerUpOnUI_ = false;
  getPointerHeld_ = getPointerHeldOnScene_ = getPointerHeldOnUI_ = false;
  getTouchHeld_ = getTouchHeldOnScene_ = getTouchHeldOnUI_ = false;
  getMouseHeld_ = getMouseHeldOnScene_ = getMouseHeldOnUI_ = false;
  getSwipe_ = getSwipeOnScene_ = getSwipeOnUI_ = false;
}

bool InputController::IsOverInterface() const {
  engine::EventSystem* es = eventSystem.Get();
  // With no event system everything counts as being on the scene.
  return es && es->IsPointerOverGameObject();
}

void InputController::Press() {
  getPointerDown_ = true;
  if (IsOverInterface()) {
    getPointerDownOnUI_ = true;
  } else {
    getPointerDownOnScene_ = true;
  }
}

void InputController::Release() {
  getPointerUp_ = true;
  if (IsOverInterface()) {
    getPointerUpOnUI_ = true;
  } else {
    getPointerUpOnScene_ = true;
  }
  isSwipePerformed = false;
}

void InputController::DetectInput() {
  engine::Input& in = input();
  if (in.TouchCount() > 0) {
    if (IsBlocked()) return;
    // Only the first finger counts, however many are down.
    switch (in.GetTouch(0).phase) {
      case engine::TouchPhase::Began:
        Press();
        break;
      case engine::TouchPhase::Ended:
        Release();
        break;
      default:  // moved, stationary, and cancelled too
        getTouchHeld_ = getPointerHeld_ = true;
        if (IsOverInterface()) {
          getTouchHeldOnUI_ = getPointerHeldOnUI_ = true;
        } else {
          getTouchHeldOnScene_ = getPointerHeldOnScene_ = true;
        }
        break;
    }
    // The mouse is read only when there is no touch, so one pass never mixes the two.
    return;
  }
  // Tested before the held state, because the button also reads as held in the frame it goes down.
  // That frame therefore raises the down flags only, as a touch that has just begun does.
  if (in.GetMouseButtonDown(0)) {
    Press();
  } else if (in.GetMouseButton(0)) {
    getMouseHeld_ = getPointerHeld_ = true;
    if (IsOverInterface()) {
      getMouseHeldOnUI_ = getPointerHeldOnUI_ = true;
    } else {
      getMouseHeldOnScene_ = getPointerHeldOnScene_ = true;
    }
  } else if (in.GetMouseButtonUp(0)) {
    Release();
  }
}

void InputController::GetMouseDelta() {
  engine::Vector3 mouse = input().MousePosition();
  mouseDeltaPosition = {mouse.x - lastMousePosition.x, mouse.y - lastMousePosition.y};
  lastMousePosition = mouse;
}

void InputController::DetectSwipe() {
  if (!getPointerHeld_ || isSwipePerformed) return;
  // Compares squares to spare the root. With the default of 10, a movement of (6, 8) gives 100 and
  // is no swipe, while (6, 9) gives 117 and is one.
  if (PointerDeltaPosition().sqrMagnitude() <= swipeSensetivity * swipeSensetivity) return;
  if (getPointerHeldOnScene_) {
    getSwipeOnScene_ = true;
  } else if (getPointerHeldOnUI_) {
    getSwipeOnUI_ = true;
  }
  getSwipe_ = true;
  isSwipePerformed = true;
}

void InputController::EnableEventSystem() {
  if (engine::EventSystem* es = eventSystem.Get(); es && !es->Enabled()) es->SetEnabled(true);
}

void InputController::DisableEventSystem() {
  if (engine::EventSystem* es = eventSystem.Get(); es && es->Enabled()) es->SetEnabled(false);
}

void InputController::InitializeEventSystem() { StartRoutine(EnableEventSystemAfterDelay()); }

engine::Routine InputController::EnableEventSystemAfterDelay() {
  // Real time, so a slowed or stopped game clock does not delay it.
  co_await engine::WaitForSecondsRealtime(0.1);
  EnableEventSystem();
}

void InputController::AddBlocker(engine::RectTransform& blocker) { blockers.emplace_back(&blocker); }

void InputController::SetBlocker(engine::RectTransform& blocker) {
  blockers.clear();
  blockers.emplace_back(&blocker);
}

// The next IsBlocked finds the list empty and switches the event system back on.
void InputController::RemoveAllBlockers() { blockers.clear(); }

}  // namespace haulhold
