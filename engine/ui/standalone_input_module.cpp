/*
 * Turns touches, or the left mouse button when there are no touches, into calls on the handlers of
 * interface objects. Each frame Process brings the kept PointerEventData of each pointer up to
 * date, raycasts under it, and then handles press, release, hover and drag in that order. That
 * data carries the state between frames: Press records the pressed and dragged objects,
 * ProcessDrag may take the press away again, and Release clears both. Handlers run in the middle
 * of these steps and may switch the module off, so the data in use is held by an extra shared
 * pointer.
 */
#include "engine/ui/standalone_input_module.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"

namespace engine {

namespace {

GameObject* ParentObject(GameObject* o) {
  Transform* p = o->transform().Parent();
  return p ? &p->gameObject() : nullptr;
}

// The nearest ancestor both share, where an object counts as its own ancestor: if b lies inside a,
// the result is a. Null when either is null or they sit in separate trees.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (GameObject* x = a; x; x = ParentObject(x))
    for (GameObject* y = b; y; y = ParentObject(y))
      if (x == y) return x;
  return nullptr;
}

}  // namespace

EventSystem* StandaloneInputModule::eventSystem() const {
  if (auto* es = GetComponent<EventSystem>()) return es;
  return EventSystem::Current(scene());
}

Input& StandaloneInputModule::input() const { return scene().Module<Input>(); }

PointerEventData* StandaloneInputModule::GetLastPointerEventData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.get();
}

// False means "not made now", not "not found": it is returned both for data that was already kept
// and for a missing id with `create` false, and only `data` being null tells the two apart.
bool StandaloneInputModule::GetPointerData(int pointerId, PointerEventData*& data, bool create) {
  auto it = pointers_.find(pointerId);
  if (it != pointers_.end()) {
    data = it->second.get();
    return false;
  }
  if (!create) {
    data = nullptr;
    return false;
  }
  auto made = std::make_shared<PointerEventData>();
  made->pointerId = pointerId;
  data = made.get();
  pointers_.emplace(pointerId, std::move(made));
  return true;
}

void StandaloneInputModule::RemovePointerData(int pointerId) { pointers_.erase(pointerId); }

void StandaloneInputModule::Raycast(PointerEventData& data) {
  EventSystem* es = eventSystem();
  if (es) es->RaycastAll(data, hits_);
  // hits_ is reused between calls, so without an event system it may still hold an earlier
  // raycast; that is why `es` is tested again before the first hit is taken.
  data.pointerCurrentRaycast = es && !hits_.empty() ? hits_.front() : RaycastResult{};
}

PointerEventData& StandaloneInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed,
                                                                  bool& released) {
  PointerEventData* data = nullptr;
  bool created = GetPointerData(touch.fingerId, data, true);
  data->used = false;
  // A finger without kept data counts as pressed in whatever phase it is first seen, so a release
  // always has a press before it.
  pressed = created || touch.phase == TouchPhase::Began;
  released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  if (created) data->position = touch.position;
  // Must come before the position is overwritten: kept at (100, 50) and touched at (104, 50), the
  // movement is (4, 0).
  data->delta = pressed ? Vector2{} : touch.position - data->position;
  data->position = touch.position;
  data->button = PointerEventData::InputButton::Left;
  if (touch.phase == TouchPhase::Canceled) {
    // A cancelled finger is over nothing, so Release finds no click target under it.
    data->pointerCurrentRaycast = {};
  } else {
    Raycast(*data);
  }
  return *data;
}

PointerEventData& StandaloneInputModule::GetMousePointerEventData() {
  PointerEventData* data = nullptr;
  bool created = GetPointerData(kMouseLeftId, data, true);
  data->used = false;
  Vector3 m = input().MousePosition();
  Vector2 position{m.x, m.y};
  // Starts the data where the mouse is, so the first movement is zero and not a jump from the
  // origin.
  if (created) data->position = position;
  data->delta = position - data->position;
  data->position = position;
  data->button = PointerEventData::InputButton::Left;
  Raycast(*data);
  return *data;
}

void StandaloneInputModule::Process() {
  if (!eventSystem()) return;
  if (!ProcessTouchEvents() && input().MousePresent()) ProcessMouseEvent();
}

bool StandaloneInputModule::ProcessTouchEvents() {
  Input& in = input();
  for (int i = 0; i < in.TouchCount(); ++i) {
    Touch touch = in.GetTouch(i);
    bool pressed = false, released = false;
    PointerEventData& data = GetTouchPointerEventData(touch, pressed, released);
    // Both RemovePointerData below and a handler that deactivates the module drop the map's
    // reference, while `data` is used to the end of this turn.
    std::shared_ptr<PointerEventData> keep = pointers_.at(touch.fingerId);
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
      if (data.pointerEnter.Get() != over) {
        HandlePointerExitAndEnter(data, over);
        data.pointerEnter = over;
      }
      Press(data, over);
    }
    // A finger first seen as it ends is pressed and released at once, and gets its down and up in
    // this frame.
    if (released) {
      Release(data, over);
      // A finger does not hover: lifting it leaves what it was over.
      ExecuteEvents::ExecuteHierarchy<IPointerExitHandler>(data.pointerEnter.Get(), data,
                                                           &IPointerExitHandler::OnPointerExit);
      data.pointerEnter = nullptr;
      RemovePointerData(touch.fingerId);
    } else {
      ProcessMove(data);
      ProcessDrag(data);
    }
  }
  return in.TouchCount() > 0;
}

void StandaloneInputModule::ProcessMouseEvent() {
  PointerEventData& data = GetMousePointerEventData();
  // The mouse's entry stays in the map after a release, unlike a finger's, because the mouse goes
  // on hovering.
  std::shared_ptr<PointerEventData> keep = pointers_.at(kMouseLeftId);
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  Input& in = input();
  if (in.GetMouseButtonDown(0)) Press(data, over);
  if (in.GetMouseButtonUp(0)) {
    Release(data, over);
    // What was passed over while pressed elsewhere is entered now.
    if (over != data.pointerEnter.Get()) {
      // Going through null first exits the whole hovered chain, shared ancestors included, so the
      // second call enters everything from `over` up to its root.
      HandlePointerExitAndEnter(data, nullptr);
      HandlePointerExitAndEnter(data, over);
    }
  }
  ProcessMove(data);
  // After a release in this frame pointerDrag is already null, so nothing is dragged.
  ProcessDrag(data);
}

void StandaloneInputModule::Press(PointerEventData& data, GameObject* over) {
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  // Set before OnInitializePotentialDrag is sent, so a handler can clear it there and have its
  // drag begin at the first movement.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  GameObject* press =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
  // An object that handles clicks but not pointer down still takes the press, or Release would
  // have nothing to click.
  if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  data.pointerPress = press;
  data.rawPointerPress = over;
  // Looked up apart from the press: on a button inside a scroll view, the button can take the
  // press and the view the drag.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (GameObject* drag = data.pointerDrag.Get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, data,
                                                            &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void StandaloneInputModule::Release(PointerEventData& data, GameObject* over) {
  GameObject* press = data.pointerPress.Get();
  ExecuteEvents::Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
  GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // The nearest click handler under the release must be the very object that took the press;
  // sliding off a button before letting go gives it an up but no click.
  if (press && press == click && data.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(press, data, &IPointerClickHandler::OnPointerClick);
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  // `dragging` is set only after a begin was sent, so a press that never passed the threshold gets
  // no end.
  if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, data, &IEndDragHandler::OnEndDrag);
  data.dragging = false;
  data.pointerDrag = nullptr;
}

void StandaloneInputModule::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void StandaloneInputModule::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !data.pointerDrag.Get()) return;
  if (!data.dragging) {
    EventSystem* es = eventSystem();
    float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 0.0f;
    // Squares are compared, which saves a root: with a threshold of 10, a move of (6, 8) gives 100
    // >= 100 and begins the drag.
    bool far = (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
    if (!data.useDragThreshold || far) {
      ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(), data, &IBeginDragHandler::OnBeginDrag);
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // A press taken by something else than the dragged object ends as the drag begins.
  if (data.pointerPress.Get() != data.pointerDrag.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
    // With the press cleared, the later Release has no object to click.
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

void StandaloneInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  if (!newEnter || !data.pointerEnter.Get()) {
    // The list is moved out first, so handlers that change the hover state do not disturb the
    // loop.
    std::vector<Ref<GameObject>> hovered = std::move(data.hovered);
    data.hovered.clear();
    for (const Ref<GameObject>& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), data, &IPointerExitHandler::OnPointerExit);
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (data.pointerEnter.Get() == newEnter) return;
  // Going from one child of a panel to another sends exit to the first and enter to the second;
  // the panel, being shared, hears neither.
  GameObject* common = FindCommonRoot(data.pointerEnter.Get(), newEnter);
  // Leave everything from the old object up to (not including) the shared ancestor,
  // then enter everything from the new one up to it.
  for (GameObject* o = data.pointerEnter.Get(); o && o != common; o = ParentObject(o)) {
    ExecuteEvents::Execute<IPointerExitHandler>(o, data, &IPointerExitHandler::OnPointerExit);
    std::erase_if(data.hovered, [o](const Ref<GameObject>& h) { return h.Get() == o; });
  }
  data.pointerEnter = newEnter;
  for (GameObject* o = newEnter; o && o != common; o = ParentObject(o)) {
    ExecuteEvents::Execute<IPointerEnterHandler>(o, data, &IPointerEnterHandler::OnPointerEnter);
    data.hovered.emplace_back(o);
  }
}

void StandaloneInputModule::DeactivateModule() {
  // The map is emptied before any handler runs, so one that deactivates the module again finds no
  // pointers and exits are not sent twice.
  std::map<int, std::shared_ptr<PointerEventData>> pointers = std::move(pointers_);
  pointers_.clear();
  for (auto& [id, data] : pointers) HandlePointerExitAndEnter(*data, nullptr);
}

void StandaloneInputModule::OnDisable() { DeactivateModule(); }

}  // namespace engine
