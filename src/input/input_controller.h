#pragma once
// The game's pointer: touch and mouse merged into one, turned into per-frame flags
// (pressed, held, released, swiped; on the scene or on the interface) that the rest of
// the game reads instead of the engine's input. It also switches the interface's event
// system on and off, and keeps blockers: while there are any, input counts only over
// one of them. Runs before every reader of its flags and before the event system.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/routine/routine.h"
#include "engine/ui/update_order.h"

namespace engine {
class Camera;
class EventSystem;
class Input;
class RectTransform;
}  // namespace engine

namespace haulhold {

class InputController : public engine::SceneSingleton<InputController> {
 public:
  // Unset: the scene's current event system, taken when created.
  engine::Ref<engine::EventSystem> eventSystem;
  std::vector<engine::Ref<engine::RectTransform>> blockers;
  // Screen pixels per frame a held pointer must move (strictly more) to swipe.
  float swipeSensetivity = 10;

  bool GetPointerDown() const { return getPointerDown_; }
  bool GetPointerDownOnScene() const { return getPointerDownOnScene_; }
  bool GetPointerDownOnUI() const { return getPointerDownOnUI_; }
  bool GetPointerUp() const { return getPointerUp_; }
  bool GetPointerUpOnScene() const { return getPointerUpOnScene_; }
  bool GetPointerUpOnUI() const { return getPointerUpOnUI_; }
  bool GetPointerHeld() const { return getPointerHeld_; }
  bool GetPointerHeldOnScene() const { return getPointerHeldOnScene_; }
  bool GetPointerHeldOnUI() const { return getPointerHeldOnUI_; }
  bool GetTouchHeld() const { return getTouchHeld_; }
  bool GetTouchHeldOnScene() const { return getTouchHeldOnScene_; }
  bool GetTouchHeldOnUI() const { return getTouchHeldOnUI_; }
  bool GetMouseHeld() const { return getMouseHeld_; }
  bool GetMouseHeldOnScene() const { return getMouseHeldOnScene_; }
  bool GetMouseHeldOnUI() const { return getMouseHeldOnUI_; }
  bool GetSwipe() const { return getSwipe_; }
  bool GetSwipeOnScene() const { return getSwipeOnScene_; }
  bool GetSwipeOnUI() const { return getSwipeOnUI_; }

  engine::Vector3 lastMousePosition;
  engine::Vector2 mouseDeltaPosition;
  // A swipe was already recognised in this press; the release re-arms it.
  bool isSwipePerformed = false;

  // The first touch's position when there is a touch, else the mouse's (screen pixels).
  engine::Vector3 PointerPosition() const;
  engine::Vector2 PointerNormalizedPosition() const;
  // The first touch's movement since the last frame, else the mouse's.
  engine::Vector2 PointerDeltaPosition() const;
  std::vector<engine::Ref<engine::RectTransform>>& Blockers() { return blockers; }

  // The screen point (x, y) `zDistance` in front of `camera`, in the camera's own space.
  static engine::Vector3 ScreenToLocalCameraPosition(engine::Vector3 screenPoint, float zDistance,
                                                     const engine::Camera& camera);

  // True while blockers exist and the pointer is over none of them; switches the event
  // system on or off to match.
  bool IsBlocked();
  void ResetInput();
  void DetectInput();
  void GetMouseDelta();
  void DetectSwipe();
  void EnableEventSystem();
  void DisableEventSystem();
  // Switches the event system on again after 0.1 s of real time.
  void InitializeEventSystem();
  void AddBlocker(engine::RectTransform& blocker);
  void SetBlocker(engine::RectTransform& blocker);
  void RemoveAllBlockers();

  // Its flags are ready before the event system sends this frame's pointer events.
  static constexpr int kExecutionOrder = engine::UpdateOrder::EventSystem - 10;
  int ExecutionOrder() const override { return kExecutionOrder; }
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine EnableEventSystemAfterDelay();
  engine::Input& input() const;
  bool IsOverInterface() const;
  void Press();
  void Release();

  bool getPointerDown_ = false, getPointerDownOnScene_ = false, getPointerDownOnUI_ = false;
  bool getPointerUp_ = false, getPointerUpOnScene_ = false, getPointerUpOnUI_ = false;
  bool getPointerHeld_ = false, getPointerHeldOnScene_ = false, getPointerHeldOnUI_ = false;
  bool getTouchHeld_ = false, getTouchHeldOnScene_ = false, getTouchHeldOnUI_ = false;
  bool getMouseHeld_ = false, getMouseHeldOnScene_ = false, getMouseHeldOnUI_ = false;
  bool getSwipe_ = false, getSwipeOnScene_ = false, getSwipeOnUI_ = false;
};

}  // namespace haulhold
