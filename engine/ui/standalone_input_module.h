#pragma once
// Turns the scene's touches (or, without touches, the mouse's left button) into pointer
// events, for the event system on the same object. The routing rules:
// - an event goes to the front-most raycast target's nearest ancestor (itself included)
//   that handles it;
// - pointer up goes to the object that took the press, wherever the release is; a click
//   follows when the release is over that same object and no drag happened;
// - when a finger lifts, exit follows up (a finger does not hover);
// - a drag begins once the pointer is pixelDragThreshold pixels from its press.
// Games derive from it to publish the module or read its pointers.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"

namespace engine {

class EventSystem;

class StandaloneInputModule : public Component {
 public:
  static constexpr int kMouseLeftId = -1;

  StandaloneInputModule() = default;
  // A copy tracks no pointers.
  StandaloneInputModule(const StandaloneInputModule& other) : Component(other) {}

  // One frame of pointer events; the event system calls it.
  virtual void Process();
  // Sends exit to what the pointers hover and forgets them (the event system was switched off).
  virtual void DeactivateModule();
  // The data kept for a finger id, or kMouseLeftId; null when none is kept.
  PointerEventData* GetLastPointerEventData(int pointerId) const;

  void OnDisable() override;

 protected:
  // The data kept for this finger, made if there is none, brought up to this frame:
  // position, movement and what is under it. `pressed`: new or began this frame;
  // `released`: ended or cancelled this frame.
  PointerEventData& GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
  PointerEventData& GetMousePointerEventData();
  // True when the data was made now.
  bool GetPointerData(int pointerId, PointerEventData*& data, bool create);
  void RemovePointerData(int pointerId);
  EventSystem* eventSystem() const;
  Input& input() const;

 private:
  bool ProcessTouchEvents();
  void ProcessMouseEvent();
  void Press(PointerEventData& data, GameObject* over);
  void Release(PointerEventData& data, GameObject* over);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
  void Raycast(PointerEventData& data);

  // Shared so that a handler switching the event system off mid-event leaves the data
  // being processed alive.
  std::map<int, std::shared_ptr<PointerEventData>> pointers_;
  std::vector<RaycastResult> hits_;
};

}  // namespace engine
