/*
 * Looks up a fixed strength and length for each haptic preset and sends them to the SDL
 * controller, logging the preset first, so it is recorded even if the rumble fails.
 */
#include "engine/platform/sdl/controller_haptics.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine::sdl {

Rumble RumbleFor(HapticType type) {
  switch (type) {
    case HapticType::Selection: return {0x1800, 0x3000, 20};
    case HapticType::LightImpact: return {0x3000, 0x5000, 30};
    case HapticType::MediumImpact: return {0x6000, 0x8000, 45};
    case HapticType::HeavyImpact: return {0xC000, 0xFFFF, 70};
    case HapticType::Success: return {0x3000, 0x9000, 120};
    case HapticType::Warning: return {0x8000, 0x6000, 160};
    case HapticType::Failure: return {0xFFFF, 0xB000, 260};
  }
  return {};
}

void ControllerHaptics::Play(HapticType type) {
  Rumble r = RumbleFor(type);
  Log::Debug(Format("Haptic: {0} (controller rumble)", ToString(type)));
  // SDL returns non-zero on failure; the haptic is then dropped with a debug line and the game
  // goes on.
  if (SDL_GameControllerRumble(controller_, r.low, r.high, r.milliseconds) != 0)
    Log::Debug(Format("Haptic: the controller did not rumble: {0}", SDL_GetError()));
}

}  // namespace engine::sdl
