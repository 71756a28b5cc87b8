#pragma once
// Where sound goes. A backend plays voices: one clip each, with a gain, a pitch and a
// loop flag. An audio source plays its clip on one voice and each one-shot on another.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

// 0..1; NaN reads as 0.
inline float ClampUnit(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

// Given by the audio module and never reused, so a stale id is simply not alive.
using VoiceId = uint64_t;

struct VoiceSettings {
  float gain = 1;   // 0..1: the source's volume × the one-shot's scale, 0 when muted
  float pitch = 1;  // playback speed, 0 or more; 0 holds the position
  bool loop = false;
};

class AudioBackend {
 public:
  // Both backends refuse a voice beyond this many, so a machine without a sound device
  // drops the same sounds as one with.
  static constexpr int kMaxVoices = 64;

  virtual ~AudioBackend() = default;

  // Gets `clip` ready so that starting it later has nothing left to do: a device
  // uploads it (a deferred clip's samples are made for that). Without a device there is
  // nothing to do.
  virtual void Prepare(const std::shared_ptr<const AudioClip>& clip) { (void)clip; }
  // Starts `clip` `offset` seconds in. False when every voice is busy or the device refused.
  virtual bool Start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                     double offset) = 0;
  virtual void Configure(VoiceId id, const VoiceSettings& settings) = 0;
  virtual void Seek(VoiceId id, double seconds) = 0;
  virtual void SetPaused(VoiceId id, bool paused) = 0;
  virtual void Stop(VoiceId id) = 0;
  // Started and neither stopped nor past its end; a paused voice is alive.
  virtual bool IsAlive(VoiceId id) const = 0;
  // Seconds into its clip; 0 for a voice that is not alive.
  virtual double Position(VoiceId id) const = 0;
  virtual int AliveVoices() const = 0;
  // The listener's gain over every voice, 0..1.
  virtual void SetMasterGain(float gain) = 0;
  // Once per frame, after the late callbacks, with the frame's real time.
  virtual void Update(double realDeltaTime) = 0;
};

}  // namespace engine
