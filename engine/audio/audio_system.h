#pragma once
// The scene's sound: owns the backend the audio sources play on and updates it once per
// frame in the render phase, after the late callbacks. It starts with the null backend
// (headless runs stay silent and repeatable); the desktop asks for a device.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/scene.h"

namespace engine {

class AudioSystem : public SceneModule {
 public:
  explicit AudioSystem(Scene& scene);

  // OpenAL Soft on the device `options` names. When it does not open: one warning line,
  // and the current backend stays (the game runs silent, it does not fail).
  bool OpenDevice(const OpenAlOptions& options = {});
  // A null backend is refused with a line. Voices of the old backend end with it.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }

  // The listener's gain over everything, 0..1 (kept across a backend change).
  float MasterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);

  // Hands `clip` to the backend ahead of its first play (a device uploads it, making a
  // deferred clip's samples; the null backend does nothing). The clips handed over stay
  // known, weakly, so a device opened later gets them too.
  void Prepare(std::shared_ptr<const AudioClip> clip);

  // Starts a voice on the backend; 0 when it cannot play (every voice busy: one warning
  // per scene). Ids are never reused within the scene, whatever the backend.
  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double offset);

 private:
  std::unique_ptr<AudioBackend> backend_;
  float masterVolume_ = 1;
  VoiceId nextVoice_ = 1;
  bool warnedBusy_ = false;
  std::vector<std::weak_ptr<const AudioClip>> prepared_;
};

}  // namespace engine
