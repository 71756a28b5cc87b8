#pragma once
// Touches, the mouse and the keyboard, as the game reads them in a frame.
// A backend (SDL, the browser) or a test reports what happens between frames; the
// Input phase at the start of the next frame turns it into this frame's state.
// Screen positions are pixels with the origin at the bottom left.
#include <array>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/key_code.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class Input : public SceneModule {
 public:
  explicit Input(Scene& scene);

  // ---- reading (this frame)
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // The touch at `index` in the order the fingers went down; a default touch outside the range.
  Touch GetTouch(int index) const;
  Vector3 MousePosition() const { return {mouse_.x, mouse_.y, 0}; }
  bool MousePresent() const { return mousePresent_; }
  // Buttons: 0 left, 1 right, 2 middle.
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  bool GetKeyDown(KeyCode key) const { return Flag(keysDown_, key); }
  bool GetKey(KeyCode key) const { return Flag(keysHeld_, key); }
  bool GetKeyUp(KeyCode key) const { return Flag(keysUp_, key); }

  // ---- reporting (for the next frame)
  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId, Vector2 position);
  void TouchCancel(int fingerId);
  void MouseMove(Vector2 position);
  void MouseButton(int button, bool down);
  void Key(KeyCode key, bool down);
  // Forget everything held (the window lost focus).
  void ReleaseAll();

 private:
  enum class EventKind { Down, Move, Up, Cancel };
  struct TouchEvent {
    EventKind kind;
    int fingerId;
    Vector2 position;
  };
  struct ButtonEvent {
    int button;
    bool down;
  };
  struct KeyEvent {
    KeyCode key;
    bool down;
  };
  struct Finger {
    Touch touch;
    Vector2 lastPosition;
    bool endPending = false;  // went down and up between the same two frames
    bool cancelPending = false;
  };

  void BeginFrame();
  static bool Flag(const std::array<bool, static_cast<size_t>(KeyCode::Count)>& a, KeyCode k) {
    return a[static_cast<size_t>(k)];
  }

  std::vector<TouchEvent> touchEvents_;
  std::vector<ButtonEvent> buttonEvents_;
  std::vector<KeyEvent> keyEvents_;
  Vector2 pendingMouse_;

  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  Vector2 mouse_;
  bool mousePresent_ = false;
  std::array<bool, 3> buttonHeld_{}, buttonDown_{}, buttonUp_{}, buttonUpPending_{};
  std::array<bool, static_cast<size_t>(KeyCode::Count)> keysHeld_{}, keysDown_{}, keysUp_{}, keysUpPending_{};
};

}  // namespace engine
