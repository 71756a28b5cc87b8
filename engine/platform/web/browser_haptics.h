#pragma once
// Haptic presets as navigator.vibrate patterns, where the browser has it (phones'
// Chromium does; desktop browsers and iOS do not, and then presets are only logged).
// The browser lets a page vibrate only after the person has touched it.
#include "engine/services/haptics.h"

namespace engine::web {

class BrowserHaptics : public HapticsBackend {
 public:
  // Whether this browser can vibrate at all.
  static bool Available();
  void Play(HapticType type) override;
};

}  // namespace engine::web
