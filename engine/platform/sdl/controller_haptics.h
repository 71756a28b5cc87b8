#pragma once
// Haptic presets as a game controller's rumble, when SDL finds a controller that can
// rumble. Each preset is also logged at debug level, as the recording backend does.
#include <SDL.h>

#include "engine/services/haptics.h"

namespace engine::sdl {

struct Rumble {
  uint16_t low = 0, high = 0;  // the two motors' strength
  uint32_t milliseconds = 0;
};

// The rumble of each preset: impacts short and growing, notifications longer.
Rumble RumbleFor(HapticType type);

class ControllerHaptics : public HapticsBackend {
 public:
  // The controller stays the driver's; it swaps this backend out before closing it.
  explicit ControllerHaptics(SDL_GameController* controller) : controller_(controller) {}
  void Play(HapticType type) override;

 private:
  SDL_GameController* controller_;
};

}  // namespace engine::sdl
