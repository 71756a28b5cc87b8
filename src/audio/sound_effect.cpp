/*
 * Plays clips through one audio source found in Start. One-shot calls lay a clip over the current
 * sound, while the StopAndPlay forms replace the source's clip. Both set the source's own pitch
 * and volume first, so on a shared source they also affect what other effects are playing.
 */
#include "audio/sound_effect.h"

#include "audio/sound_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace haulhold {

void SoundEffect::Start() {
  audioSource = gameObject().GetComponent<engine::AudioSource>();
  if (!audioSource)
    if (SoundManager* manager = SoundManager::Instance()) audioSource = manager->SfxAudioSource();
  if (audioSource) {
    // Read once here: later resets and random pitches start from these values, not from the
    // source's current ones.
    initialVolume = audioSource->Volume();
    initialPitch = audioSource->Pitch();
  }
}

void SoundEffect::SetPitch(bool randomizePitch) {
  if (randomizePitch) {
    RandomizePitch();
  } else {
    ResetPitch();
  }
}

void SoundEffect::Play(float volume, bool randomizePitch) {
  if (!audioSource || sounds.empty()) return;
  SetPitch(randomizePitch);
  // Undoes a volume left by StopAndPlayClip, which would otherwise scale this sound too.
  ResetVolume();
  audioSource->PlayOneShot(GetNextSound(), volume);
}

void SoundEffect::PlayRandom(bool randomizePitch) {
  if (!audioSource || sounds.empty()) return;
  SetPitch(randomizePitch);
  ResetVolume();
  audioSource->PlayOneShot(GetRandomSound(), 1);
}

// The callers check the source first; this uses it unchecked. The clip must be set before the
// start time, because a random time is drawn from the length of the source's current clip.
void SoundEffect::StopAndPlayClip(std::shared_ptr<const engine::AudioClip> clip, float volume, bool randomizePitch,
                                  bool randomizeTime) {
  SetPitch(randomizePitch);
  audioSource->SetClip(std::move(clip));
  if (randomizeTime) {
    RandomizePlayback();
  } else {
    ResetPlayback();
  }
  audioSource->SetVolume(volume);
  audioSource->Play();
}

void SoundEffect::StopAndPlay(float volume, bool randomizePitch, bool randomizeTime) {
  if (!audioSource || sounds.empty()) return;
  StopAndPlayClip(GetNextSound(), volume == -1 ? initialVolume : volume, randomizePitch, randomizeTime);
}

void SoundEffect::StopAndPlayRandom(float volume, bool randomizePitch, bool randomizeTime) {
  if (!audioSource || sounds.empty()) return;
  StopAndPlayClip(GetRandomSound(), volume, randomizePitch, randomizeTime);
}

void SoundEffect::Stop() {
  if (audioSource) audioSource->Stop();
}

void SoundEffect::RandomizePitch() {
  // With an initial pitch of 1 and offsets of 0.1, draws between 0.9 and 1.1.
  if (audioSource) audioSource->SetPitch(random().Range(initialPitch - pitchOffset.x, initialPitch + pitchOffset.y));
}

void SoundEffect::ResetPitch() {
  if (audioSource) audioSource->SetPitch(1);
}

void SoundEffect::ResetVolume() {
  if (audioSource) audioSource->SetVolume(initialVolume);
}

void SoundEffect::RandomizePlayback() {
  if (!audioSource) return;
  const auto& clip = audioSource->Clip();
  audioSource->SetTime(random().Range(0.0f, clip ? clip->Length() : 0.0f));
}

void SoundEffect::ResetPlayback() {
  if (audioSource) audioSource->SetTime(0);
}

std::shared_ptr<const engine::AudioClip> SoundEffect::GetNextSound() {
  if (sounds.empty()) return nullptr;
  // The index is public and the clips can change, so one out of range starts over at 0. Three
  // clips play as 0, 1, 2, 0.
  if (currentSoundIndex < 0 || currentSoundIndex >= Count()) currentSoundIndex = 0;
  auto clip = sounds[static_cast<size_t>(currentSoundIndex)];
  currentSoundIndex = currentSoundIndex + 1 < Count() ? currentSoundIndex + 1 : 0;
  return clip;
}

std::shared_ptr<const engine::AudioClip> SoundEffect::GetRandomSound() {
  if (sounds.empty()) return nullptr;
  return sounds[static_cast<size_t>(random().Range(0, Count()))];
}

}  // namespace haulhold
