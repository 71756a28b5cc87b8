#pragma once
// One sound effect: a set of clips played on the audio source of its own object, or
// on the sound manager's shared source when its object has none, with optional pitch
// and start-time variation. Play walks the clips in order; the random forms draw one.
// An effect without a source or without clips plays nothing.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace engine {
class AudioSource;
}

namespace haulhold {

class SoundEffect : public engine::Component {
 public:
  SoundEffect() = default;
  SoundEffect(const SoundEffect& other)
      : engine::Component(other), sounds(other.sounds), pitchOffset(other.pitchOffset) {}

  // Found before the first frame.
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<std::shared_ptr<const engine::AudioClip>> sounds;
  // How far below (x) and above (y) the initial pitch a random pitch may go.
  engine::Vector2 pitchOffset{0.1f, 0.1f};
  int currentSoundIndex = 0;
  float initialVolume = 1;
  float initialPitch = 1;

  int Count() const { return static_cast<int>(sounds.size()); }

  // Once over whatever the source plays, at `volume` × the source's volume.
  void Play(float volume = 1, bool randomizePitch = true);
  void PlayRandom(bool randomizePitch = true);
  // Replaces what the source plays; a volume of exactly -1 means the initial volume.
  void StopAndPlay(float volume = -1, bool randomizePitch = true, bool randomizeTime = false);
  void StopAndPlayRandom(float volume = 1, bool randomizePitch = true, bool randomizeTime = false);
  void Stop();
  void RandomizePitch();
  void ResetPitch();
  void ResetVolume();
  void RandomizePlayback();
  void ResetPlayback();
  // The next clip in order, back to the first after the last; none without clips.
  std::shared_ptr<const engine::AudioClip> GetNextSound();
  std::shared_ptr<const engine::AudioClip> GetRandomSound();

  void Start() override;

 private:
  void SetPitch(bool randomizePitch);
  void StopAndPlayClip(std::shared_ptr<const engine::AudioClip> clip, float volume, bool randomizePitch,
                       bool randomizeTime);
};

}  // namespace haulhold
