/*
 * Imitates playback by arithmetic: Start stores a voice, and Update moves its position and erases
 * it at the end, so being in the map is what alive means here.
 */
#include "engine/audio/null_audio_backend.h"

#include <cmath>
#include <iterator>

namespace engine {

bool NullAudioBackend::Start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                             double offset) {
  if (!clip || AliveVoices() >= kMaxVoices) return false;
  voices_[id] = Voice{std::move(clip), settings, offset, false};
  return true;
}

void NullAudioBackend::Configure(VoiceId id, const VoiceSettings& settings) {
  if (auto it = voices_.find(id); it != voices_.end()) it->second.settings = settings;
}

void NullAudioBackend::Seek(VoiceId id, double seconds) {
  if (auto it = voices_.find(id); it != voices_.end()) it->second.position = seconds;
}

void NullAudioBackend::SetPaused(VoiceId id, bool paused) {
  if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
}

double NullAudioBackend::Position(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? 0.0 : it->second.position;
}

void NullAudioBackend::Update(double realDeltaTime) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.paused) v.position += realDeltaTime * v.settings.pitch;
    double length = v.clip->LengthSeconds();
    // With a 2 second clip at 1.9, a 0.1 second frame at pitch 2 reaches 2.1: a looping voice
    // wraps to 0.1, any other is erased. Paused voices are tested too, so one sought to its end
    // goes away. Clips have at least one frame, so fmod never divides by 0.
    if (v.position >= length) {
      if (!v.settings.loop) {
        it = voices_.erase(it);
        continue;
      }
      v.position = std::fmod(v.position, length);
    }
    ++it;
  }
}

}  // namespace engine
