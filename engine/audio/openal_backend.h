#pragma once
// Real sound through OpenAL Soft: one OpenAL source per voice from a small pool, each
// clip uploaded to one buffer the first time it plays. The loopback device mixes into
// memory instead of a sound card, so tests can listen without one.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

struct OpenAlOptions {
  std::string device;     // a device by name; empty: the system's default output
  bool loopback = false;  // mix only when RenderSamples asks (ALC_SOFT_loopback)
  int frequency = 44100;  // the loopback's mixing rate

  static OpenAlOptions Named(std::string device) { return {std::move(device), false, 44100}; }
  static OpenAlOptions Loopback(int frequency = 44100) { return {"", true, frequency}; }
};

class OpenAlBackend : public AudioBackend {
 public:
  // Null when the device or its context cannot be opened; `error` then says why.
  static std::unique_ptr<OpenAlBackend> Open(const OpenAlOptions& options, std::string* error = nullptr);
  ~OpenAlBackend() override;

  // The device's own name.
  const std::string& DeviceName() const;
  bool IsLoopback() const;
  // Loopback only: mixes the next `frames` frames as interleaved stereo floats. The
  // loopback's voices advance only here.
  std::vector<float> RenderSamples(int frames);
  // Clips uploaded and still held by someone.
  int BufferCount() const;

  void Prepare(const std::shared_ptr<const AudioClip>& clip) override;
  bool Start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
             double offset) override;
  void Configure(VoiceId id, const VoiceSettings& settings) override;
  void Seek(VoiceId id, double seconds) override;
  void SetPaused(VoiceId id, bool paused) override;
  void Stop(VoiceId id) override;
  bool IsAlive(VoiceId id) const override;
  double Position(VoiceId id) const override;
  int AliveVoices() const override;
  void SetMasterGain(float gain) override;
  void Update(double realDeltaTime) override;

 private:
  struct State;
  explicit OpenAlBackend(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace engine
