#pragma once
// Plays clips on its object: one clip at a time with Play (its position readable and
// settable), and any number of one-shots mixed on top with PlayOneShot. A source is
// heard only while it is enabled on an object active in the hierarchy: elsewhere it
// ignores Play, and losing that state stops everything it plays.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}
  // A copy takes the settings and the clip, and starts silent.
  AudioSource(const AudioSource& other);

  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  // Another clip stops the one playing; the position goes back to 0.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  // 0..1.
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  // Playback speed (and so the tone); below 0 reads as 0, which holds the position.
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  // Silent, but playing on.
  bool Mute() const { return mute_; }
  void SetMute(bool mute);

  // Seconds into the clip: where it plays, or where the next Play starts. Setting it
  // clamps to the clip and seeks at once if it is playing.
  float Time() const;
  void SetTime(float seconds);
  // The same in samples of the clip's frequency.
  int TimeSamples() const;
  void SetTimeSamples(int samples);

  // The clip started with Play is playing (not paused, not stopped, not past its end).
  bool IsPlaying() const;
  // Starts the clip from the position last set with SetTime since it last started, else
  // from the beginning; replaces what Play played and ends a pause. One-shots play on.
  void Play();
  // Stops the clip and every one-shot; the position goes back to 0.
  void Stop();
  // Holds the clip and the one-shots playing now where they are; later one-shots play.
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever the source plays, at the source's volume ×
  // `volumeScale` (never above full volume), following the source's pitch and mute.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
  // One-shots that have not ended (paused ones count).
  int OneShotsPlaying() const;

  void OnDisable() override;

 private:
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  AudioSystem* Audio() const;
  VoiceSettings Settings(float volumeScale, bool loop) const;
  void Reconfigure();
  void Prune();

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  float start_ = 0;  // where the next Play starts
  bool paused_ = false;
  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
