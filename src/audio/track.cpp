/*
 * Turns the source's playback position into musical terms: samples give the bar and its note,
 * seconds give the sync point. Awake finds the source before Initialize derives the bar length
 * that GetCurrentNote divides by. Play rewinds the sync scan that GetSyncData moves forward.
 */
#include "audio/track.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace haulhold {

void Track::Awake() {
  audio = gameObject().GetComponent<engine::AudioSource>();
  Initialize();
}

void Track::Initialize() {
  const int frequency = audio && audio->Clip() ? audio->Clip()->Frequency() : 0;
  // Four beats last 240 / bpm seconds: at 120 bpm and 44100 Hz a bar is 88200 samples and a beat
  // 22050.
  bar_ = bpm > 0 ? 240 / bpm * static_cast<float>(frequency) : 0;
  beat_ = bar_ * 0.25f;
}

bool Track::IsPlaying() const { return audio && audio->IsPlaying(); }

int Track::Time() const { return audio ? audio->TimeSamples() : 0; }

void Track::Play() {
  lastSync = 0;
  if (audio) audio->Play();
}

void Track::Stop() {
  if (audio) audio->Stop();
}

std::string Track::GetCurrentNote() const {
  if (scale.empty() || bar_ <= 0) return {};
  const long n = static_cast<long>(std::ceil(static_cast<double>(Time()) / bar_));
  // With four notes, bars 1 to 4 give k = 1, 2, 3, 0, and 0 stands for the last note.
  const long k = n % static_cast<long>(scale.size());
  return k == 0 ? scale.back() : scale[static_cast<size_t>(k - 1)];
}

Track::VisualSyncData Track::GetSyncData() {
  if (syncData.empty()) return {};
  VisualSyncData result = syncData[0];
  const float now = audio ? audio->Time() : 0;
  // Relies on ascending times: the scan stops at the first point still ahead.
  for (int i = lastSync; i < static_cast<int>(syncData.size()); ++i) {
    if (now < syncData[static_cast<size_t>(i)].time) break;
    result = syncData[static_cast<size_t>(i)];
    lastSync = i;
  }
  return result;
}

Track::VisualSyncData Track::GetSyncData(int i) const {
  if (i < 0 || i >= static_cast<int>(syncData.size())) return {};
  return syncData[static_cast<size_t>(i)];
}

}  // namespace haulhold
