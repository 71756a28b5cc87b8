/*
 * Turns a source's settings and play calls into voices on the scene's audio backend. The source
 * keeps only voice ids: one for the clip started by Play and one for each one-shot, with its own
 * scale. A voice can end by itself, so a nonzero id proves nothing until the backend says it is
 * alive. Setters store the value first and then push fresh settings to all the voices held.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

// The voice ids, the pause and the start position keep their defaults. Sharing ids would let the
// copy stop or retune the original's voices.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_) {}

AudioSystem* AudioSource::Audio() const { return scene().FindModule<AudioSystem>(); }

VoiceSettings AudioSource::Settings(float volumeScale, bool loop) const {
  // The product is clamped, not its factors: volume 0.5 with scale 3 gives 1.5, played as 1.
  // Muting only zeroes the gain, so the voice still advances.
  return VoiceSettings{mute_ ? 0.0f : ClampUnit(volume_ * volumeScale), pitch_, loop};
}

void AudioSource::Reconfigure() {
  AudioSystem* audio = Audio();
  if (!audio) return;
  if (voice_) audio->Backend().Configure(voice_, Settings(1, loop_));
  // The stored scale is applied again to the new volume, so a 0.4 one-shot moves to gain 0.2 when
  // the volume becomes 0.5.
  for (const OneShot& s : oneShots_) audio->Backend().Configure(s.voice, Settings(s.volumeScale, false));
}

void AudioSource::Prune() {
  AudioSystem* audio = Audio();
  if (!audio) return;
  std::erase_if(oneShots_, [&](const OneShot& s) { return !audio->Backend().IsAlive(s.voice); });
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again must not interrupt it.
  if (clip == clip_) return;
  if (voice_)
    if (AudioSystem* audio = Audio()) audio->Backend().Stop(voice_);
  voice_ = 0;
  start_ = 0;
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = ClampUnit(volume);
  Reconfigure();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch > 0 ? pitch : 0;
  Reconfigure();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  Reconfigure();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  Reconfigure();
}

float AudioSource::Time() const {
  if (voice_)
    if (AudioSystem* audio = Audio(); audio && audio->Backend().IsAlive(voice_))
      return static_cast<float>(audio->Backend().Position(voice_));
  // Reached before the first Play and also after the clip has ended, when the old id is still
  // held.
  return start_;
}

void AudioSource::SetTime(float seconds) {
  float length = clip_ ? clip_->Length() : 0;
  // Without a clip the length is 0, so the position is 0 too. The value is kept even while
  // playing, and the next Play starts from it.
  start_ = seconds > 0 ? std::min(seconds, length) : 0;
  if (voice_)
    if (AudioSystem* audio = Audio()) audio->Backend().Seek(voice_, start_);
}

int AudioSource::TimeSamples() const {
  if (!clip_) return 0;
  return static_cast<int>(std::floor(static_cast<double>(Time()) * clip_->Frequency()));
}

void AudioSource::SetTimeSamples(int samples) {
  if (!clip_) return;
  SetTime(static_cast<float>(static_cast<double>(samples) / clip_->Frequency()));
}

bool AudioSource::IsPlaying() const {
  if (!voice_ || paused_) return false;
  AudioSystem* audio = Audio();
  return audio && audio->Backend().IsAlive(voice_);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) return;  // the sound switch turns sources off this way
  if (!clip_) {
    Log::Warning(Format("AudioSource.Play: '{0}' has no clip.", Name()));
    return;
  }
  AudioSystem& audio = scene().Module<AudioSystem>();
  if (voice_) audio.Backend().Stop(voice_);
  if (paused_) {
    paused_ = false;
    for (const OneShot& s : oneShots_) audio.Backend().SetPaused(s.voice, false);
  }
  // A refused start leaves voice_ at 0, and the start position is used up either way.
  voice_ = audio.Start(clip_, Settings(1, loop_), start_);
  start_ = 0;
}

void AudioSource::Stop() {
  if (AudioSystem* audio = Audio()) {
    if (voice_) audio->Backend().Stop(voice_);
    for (const OneShot& s : oneShots_) audio->Backend().Stop(s.voice);
  }
  voice_ = 0;
  oneShots_.clear();
  paused_ = false;
  start_ = 0;
}

void AudioSource::Pause() {
  AudioSystem* audio = Audio();
  // A second Pause does nothing, so one-shots started during the pause keep playing.
  if (!audio || paused_) return;
  paused_ = true;
  if (voice_) audio->Backend().SetPaused(voice_, true);
  for (const OneShot& s : oneShots_) audio->Backend().SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
  AudioSystem* audio = Audio();
  if (!audio || !paused_ || !IsActiveAndEnabled()) return;
  paused_ = false;
  if (voice_) audio->Backend().SetPaused(voice_, false);
  for (const OneShot& s : oneShots_) audio->Backend().SetPaused(s.voice, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!IsActiveAndEnabled()) return;
  if (!clip) {
    Log::Warning(Format("AudioSource.PlayOneShot: no clip given on '{0}'.", Name()));
    return;
  }
  AudioSystem& audio = scene().Module<AudioSystem>();
  // Ended one-shots are dropped here, which keeps the list from growing with each sound played.
  Prune();
  float scale = volumeScale > 0 ? volumeScale : 0;
  if (VoiceId voice = audio.Start(std::move(clip), Settings(scale, false), 0)) oneShots_.push_back({voice, scale});
}

int AudioSource::OneShotsPlaying() const {
  AudioSystem* audio = Audio();
  if (!audio) return 0;
  // Ended one-shots may still be listed, so the size of the list would count too many.
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                        [&](const OneShot& s) { return audio->Backend().IsAlive(s.voice); }));
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
