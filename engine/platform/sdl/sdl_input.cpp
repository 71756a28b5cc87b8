/*
 * Translates SDL events into calls on the engine's Input. SetWindow must be given the current
 * sizes first, because the position conversions scale by them. Handle then takes events one at a
 * time, and its true result means the event was of an input kind, even if it was deliberately
 * dropped. Fingers keep a small index from touch to release, held in two parallel vectors that
 * Handle and ReleaseAll share.
 */
#include "engine/platform/sdl/sdl_input.h"

#include <algorithm>

namespace engine::sdl {

KeyCode ToKeyCode(SDL_Keycode key) {
  // Letters, digits and function keys are mapped by offset: SDLK_c is 2 past SDLK_a and becomes
  // KeyCode::A + 2. The engine's enum must keep each of these runs consecutive and in order.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return KeyCode::None;
  }
}

void InputMapper::SetWindow(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  // A size of zero is raised to 1, since MouseToScreen divides by the window's.
  windowWidth_ = static_cast<float>(std::max(windowWidth, 1));
  windowHeight_ = static_cast<float>(std::max(windowHeight, 1));
  pixelWidth_ = static_cast<float>(std::max(pixelWidth, 1));
  pixelHeight_ = static_cast<float>(std::max(pixelHeight, 1));
}

// In a 540 by 960 window with a 1080 by 1920 drawable, the point (100, 60) becomes (200, 1800).
Vector2 InputMapper::MouseToScreen(int x, int y) const {
  return {static_cast<float>(x) * pixelWidth_ / windowWidth_,
          (windowHeight_ - static_cast<float>(y)) * pixelHeight_ / windowHeight_};
}

Vector2 InputMapper::FingerToScreen(float x, float y) const { return {x * pixelWidth_, (1 - y) * pixelHeight_}; }

// Finds the finger's index, or with `add` gives it one; -1 means an unknown finger. fingerUsed_,
// not the stored ID, decides whether a place is free.
int InputMapper::FingerIndex(SDL_FingerID id, bool add) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingerUsed_[i] && fingers_[i] == id) return static_cast<int>(i);
  if (!add) return -1;
  // The lowest free number, as phones number their fingers.
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (!fingerUsed_[i]) {
      fingers_[i] = id;
      fingerUsed_[i] = true;
      return static_cast<int>(i);
    }
  fingers_.push_back(id);
  fingerUsed_.push_back(true);
  return static_cast<int>(fingers_.size() - 1);
}

bool InputMapper::Handle(const SDL_Event& e, Input& input, bool pointerTaken) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // a finger, reported as a touch
      input.MouseMove(MouseToScreen(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Only the press is held back; a release goes on to the game.
      if (down && pointerTaken) return true;
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE                                    ? 2
                                                                                             : -1;
      // Moves first, so the button changes at the event's own position. Buttons other than left,
      // right and middle do no more than this move.
      input.MouseMove(MouseToScreen(e.button.x, e.button.y));
      if (button >= 0) input.MouseButton(button, down);
      return true;
    }
    case SDL_FINGERDOWN: {
      // A finger refused here gets no index, so its later motion and release find -1 and are
      // dropped too.
      if (pointerTaken) return true;
      int id = FingerIndex(e.tfinger.fingerId, true);
      input.TouchDown(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERMOTION: {
      int id = FingerIndex(e.tfinger.fingerId, false);
      if (id >= 0) input.TouchMove(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      int id = FingerIndex(e.tfinger.fingerId, false);
      if (id >= 0) {
        input.TouchUp(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
        // Freed only after TouchUp has used the index; the next finger down may take it.
        fingerUsed_[static_cast<size_t>(id)] = false;
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat would otherwise look like fresh presses of a held key.
      if (e.key.repeat) return true;
      KeyCode k = ToKeyCode(e.key.keysym.sym);
      if (k != KeyCode::None) input.Key(k, e.type == SDL_KEYDOWN);
      return true;
    }
    default:
      return false;
  }
}

void InputMapper::ReleaseAll(Input& input) {
  input.ReleaseAll();
  // A finger still on the glass is now unknown, so its events are ignored until it touches again.
  std::fill(fingerUsed_.begin(), fingerUsed_.end(), false);
}

}  // namespace engine::sdl
