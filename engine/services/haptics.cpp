/*
 * Turns haptic presets into names and holds the replaceable backend that plays them, with a
 * recording one in place from construction.
 */
#include "engine/services/haptics.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

std::string_view ToString(HapticType type) {
  switch (type) {
    case HapticType::Selection: return "Selection";
    case HapticType::Success: return "Success";
    case HapticType::Warning: return "Warning";
    case HapticType::Failure: return "Failure";
    case HapticType::LightImpact: return "LightImpact";
    case HapticType::MediumImpact: return "MediumImpact";
    case HapticType::HeavyImpact: return "HeavyImpact";
  }
  return "Unknown";
}

void RecordingHaptics::Play(HapticType type) {
  played_.push_back(type);
  Log::Debug(Format("Haptic: {0}", ToString(type)));
}

Haptics::Haptics(Scene& scene) : SceneModule(scene), backend_(std::make_unique<RecordingHaptics>()) {}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
  // Play and Backend dereference the pointer unchecked, so a null must not get in.
  if (!backend) {
    Log::Error("Haptics.SetBackend: the backend is null; keeping the current one.");
    return;
  }
  // Destroys the previous backend, so references taken from Backend() before this dangle.
  backend_ = std::move(backend);
}

}  // namespace engine
