#pragma once
// No sound: voices keep their state by the frame's real time, exactly as a sound card
// would play them (position advances by time × pitch, a clip that does not loop ends
// at its length, a looping one wraps). Headless runs, tests and machines without a
// sound device use it.
#include <unordered_map>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
 public:
  bool Start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
             double offset) override;
  void Configure(VoiceId id, const VoiceSettings& settings) override;
  void Seek(VoiceId id, double seconds) override;
  void SetPaused(VoiceId id, bool paused) override;
  void Stop(VoiceId id) override { voices_.erase(id); }
  bool IsAlive(VoiceId id) const override { return voices_.count(id) > 0; }
  double Position(VoiceId id) const override;
  int AliveVoices() const override { return static_cast<int>(voices_.size()); }
  void SetMasterGain(float gain) override { masterGain_ = gain; }
  float MasterGain() const { return masterGain_; }
  void Update(double realDeltaTime) override;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    double position = 0;
    bool paused = false;
  };
  std::unordered_map<VoiceId, Voice> voices_;
  float masterGain_ = 1;
};

}  // namespace engine
