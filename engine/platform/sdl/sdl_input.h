#pragma once
// SDL's events as the engine's input: the mouse as the mouse, fingers as touches, keys as
// key codes. Positions become the scene's screen pixels with the origin at the bottom
// left (SDL's is the top left, the mouse in window units, fingers in 0..1).
#include <SDL.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/input/key_code.h"

namespace engine::sdl {

// KeyCode::None for keys the engine does not know.
KeyCode ToKeyCode(SDL_Keycode key);

class InputMapper {
 public:
  // The window in SDL's units and its drawable in pixels (more on high-density screens).
  void SetWindow(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  // Reports one event to `input`; false for events that are not input. With
  // `pointerTaken` (the development views hold the pointer) mouse presses stay out of the
  // game; releases still reach it, so nothing stays held.
  bool Handle(const SDL_Event& event, Input& input, bool pointerTaken);
  // The window lost focus: nothing is held any more.
  void ReleaseAll(Input& input);

  Vector2 MouseToScreen(int x, int y) const;
  Vector2 FingerToScreen(float x, float y) const;

 private:
  int FingerIndex(SDL_FingerID id, bool add);

  float windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
  std::vector<SDL_FingerID> fingers_;  // engine finger id → SDL's; 0 marks a free place
  std::vector<bool> fingerUsed_;
};

}  // namespace engine::sdl
