/*
 * Turns each haptic type into a short timing pattern and passes it through inline JavaScript to
 * the browser's vibration call.
 */
#include "engine/platform/web/browser_haptics.h"

#include <emscripten.h>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine::web {

namespace {

// clang-format off
EM_JS(int, hh_can_vibrate, (), { return typeof navigator != "undefined" && typeof navigator.vibrate == "function"; });
// Milliseconds on, off, on...: impacts short and growing, notifications in beats.
EM_JS(void, hh_vibrate, (int a, int b, int c), {
  try { navigator.vibrate(b > 0 ? [a, b, c] : a); } catch (e) {}
});
// clang-format on

struct Pattern {
  // Milliseconds; an `off` of zero means one pulse, and `again` is then ignored.
  int on, off, again;
};

// Success, for example, buzzes for 20 ms, rests for 60 and buzzes for 30.
Pattern PatternFor(HapticType type) {
  switch (type) {
    case HapticType::Selection: return {8, 0, 0};
    case HapticType::LightImpact: return {12, 0, 0};
    case HapticType::MediumImpact: return {20, 0, 0};
    case HapticType::HeavyImpact: return {35, 0, 0};
    case HapticType::Success: return {20, 60, 30};
    case HapticType::Warning: return {40, 80, 40};
    case HapticType::Failure: return {60, 60, 90};
  }
  return {10, 0, 0};
}

}  // namespace

bool BrowserHaptics::Available() { return hh_can_vibrate() != 0; }

// Logs before vibrating, so the request is recorded even where navigator.vibrate is missing; the
// script catches that exception and Play carries on.
void BrowserHaptics::Play(HapticType type) {
  Log::Debug(Format("Haptic: {0} (navigator.vibrate)", ToString(type)));
  Pattern p = PatternFor(type);
  hh_vibrate(p.on, p.off, p.again);
}

}  // namespace engine::web
