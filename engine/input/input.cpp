/*
 * Buffers touch, button and key events between frames and turns them into one steady state per
 * frame. The reporting methods append to queues, and BeginFrame, run in the scene's Input phase,
 * applies them in arrival order and rebuilds what the getters return. A press and release that
 * fall between the same two frames are spread over two frames by pending flags, so a quick tap is
 * still seen as a down and then an up.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

Input::Input(Scene& scene) : SceneModule(scene) {
  // The step holds a pointer to this object, so it has to stay alive as long as the scene can run
  // its steps.
  scene.AddStep(Phase::Input, [this] { BeginFrame(); });
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) return {};
  return touches_[static_cast<size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) const { return button >= 0 && button < 3 && buttonDown_[button]; }
bool Input::GetMouseButton(int button) const { return button >= 0 && button < 3 && buttonHeld_[button]; }
bool Input::GetMouseButtonUp(int button) const { return button >= 0 && button < 3 && buttonUp_[button]; }

void Input::TouchDown(int fingerId, Vector2 position) { touchEvents_.push_back({EventKind::Down, fingerId, position}); }
void Input::TouchMove(int fingerId, Vector2 position) { touchEvents_.push_back({EventKind::Move, fingerId, position}); }
void Input::TouchUp(int fingerId, Vector2 position) { touchEvents_.push_back({EventKind::Up, fingerId, position}); }
void Input::TouchCancel(int fingerId) { touchEvents_.push_back({EventKind::Cancel, fingerId, {}}); }

// Only the last position before a frame counts. Presence turns true at once, without waiting for
// the frame.
void Input::MouseMove(Vector2 position) {
  pendingMouse_ = position;
  mousePresent_ = true;
}

void Input::MouseButton(int button, bool down) {
  // Checked here because BeginFrame indexes the button arrays without a test.
  if (button >= 0 && button < 3) buttonEvents_.push_back({button, down});
}

void Input::Key(KeyCode key, bool down) {
  // Count is the size of the key arrays, so as an index it would be one past the end.
  if (key != KeyCode::None && key != KeyCode::Count) keyEvents_.push_back({key, down});
}

// Goes through the queues rather than clearing state, so the game sees ordinary cancels and
// releases in the next frame. It works from what the last BeginFrame left as held.
void Input::ReleaseAll() {
  for (Finger& f : fingers_) touchEvents_.push_back({EventKind::Cancel, f.touch.fingerId, {}});
  for (int b = 0; b < 3; ++b)
    if (buttonHeld_[b]) buttonEvents_.push_back({b, false});
  for (size_t k = 0; k < keysHeld_.size(); ++k)
    if (keysHeld_[k]) keyEvents_.push_back({static_cast<KeyCode>(k), false});
}

void Input::BeginFrame() {
  // Fingers that ended or were cancelled last frame are gone now.
  std::erase_if(fingers_, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  for (Finger& f : fingers_) {
    // Saved before the events are applied, as the base for this frame's delta.
    f.lastPosition = f.touch.position;
    // Cancel is tested first, so a finger with both flags pending ends as cancelled.
    if (f.cancelPending) {
      f.touch.phase = TouchPhase::Canceled;
    } else if (f.endPending) {
      f.touch.phase = TouchPhase::Ended;
    } else {
      f.touch.phase = TouchPhase::Stationary;
    }
  }
  for (const TouchEvent& e : touchEvents_) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touch.fingerId == e.fingerId; });
    switch (e.kind) {
      case EventKind::Down:
        // A Down for a finger that is still listed is ignored, which keeps ids unique in the list.
        if (it == fingers_.end()) {
          Finger f;
          f.touch = {e.fingerId, e.position, {}, TouchPhase::Began};
          f.lastPosition = e.position;
          fingers_.push_back(f);
        }
        break;
      case EventKind::Move:
        // After a deferred Up the finger stays where it was lifted, even if more moves arrive.
        if (it != fingers_.end() && !it->endPending) {
          it->touch.position = e.position;
          // A finger that began this frame takes the new position but keeps Began, so its start is
          // not hidden.
          if (it->touch.phase == TouchPhase::Stationary) it->touch.phase = TouchPhase::Moved;
        }
        break;
      case EventKind::Up:
        if (it != fingers_.end()) {
          it->touch.position = e.position;
          // A finger that went down this frame shows as began now and ends next frame.
          if (it->touch.phase == TouchPhase::Began) {
            it->endPending = true;
          } else {
            it->touch.phase = TouchPhase::Ended;
          }
        }
        break;
      case EventKind::Cancel:
        if (it != fingers_.end()) {
          // Deferred like an Up, so the game sees Began before Canceled.
          if (it->touch.phase == TouchPhase::Began) {
            it->cancelPending = true;
          } else {
            it->touch.phase = TouchPhase::Canceled;
          }
        }
        break;
    }
  }
  touchEvents_.clear();
  touches_.clear();
  for (Finger& f : fingers_) {
    // Down at x 10 and a move to 14 in one frame reports Began at 14 with no delta; a later move
    // to 20 reports 6.
    f.touch.deltaPosition = f.touch.phase == TouchPhase::Began ? Vector2{} : f.touch.position - f.lastPosition;
    if (f.touch.phase == TouchPhase::Stationary && f.touch.deltaPosition.sqrMagnitude() > 0)
      f.touch.phase = TouchPhase::Moved;
    touches_.push_back(f.touch);
  }

  mouse_ = pendingMouse_;
  for (int b = 0; b < 3; ++b) {
    buttonDown_[b] = false;
    buttonUp_[b] = buttonUpPending_[b];
    // The deferred release is applied before new events, so a press arriving now counts as a fresh
    // one.
    if (buttonUpPending_[b]) buttonHeld_[b] = false;
    buttonUpPending_[b] = false;
  }
  for (const ButtonEvent& e : buttonEvents_) {
    int b = e.button;
    // Repeated downs while held are dropped. A held button released and pressed again within one
    // frame reports both up and down and stays held.
    if (e.down && !buttonHeld_[b]) {
      buttonHeld_[b] = true;
      buttonDown_[b] = true;
    } else if (!e.down && buttonHeld_[b]) {
      // Pressed and released between two frames: down now, up in the next frame.
      if (buttonDown_[b]) {
        buttonUpPending_[b] = true;
      } else {
        buttonHeld_[b] = false;
        buttonUp_[b] = true;
      }
    }
  }
  buttonEvents_.clear();

  keysDown_.fill(false);
  // Keys follow the same two-frame rule as the buttons.
  for (size_t k = 0; k < keysUp_.size(); ++k) {
    keysUp_[k] = keysUpPending_[k];
    if (keysUpPending_[k]) keysHeld_[k] = false;
  }
  keysUpPending_.fill(false);
  for (const KeyEvent& e : keyEvents_) {
    size_t k = static_cast<size_t>(e.key);
    // Keyboard auto-repeat arrives as more downs on a held key and is dropped here, so GetKeyDown
    // does not fire again.
    if (e.down && !keysHeld_[k]) {
      keysHeld_[k] = true;
      keysDown_[k] = true;
    } else if (!e.down && keysHeld_[k]) {
      if (keysDown_[k]) {
        keysUpPending_[k] = true;
      } else {
        keysHeld_[k] = false;
        keysUp_[k] = true;
      }
    }
  }
  keyEvents_.clear();
}

}  // namespace engine
