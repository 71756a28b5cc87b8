#pragma once
// One music track on its own audio source: it knows its tempo, and reports where the
// music stands — the note name of the current bar from its scale, and the latest of its
// authored sync points (a time and an intensity) for visuals that pulse with it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

namespace haulhold {

class Track : public engine::Component {
 public:
  struct VisualSyncData {
    float time = 0;  // seconds from the start of the clip
    float intencity = 0;
  };

  Track() = default;
  Track(const Track& other) : engine::Component(other), bpm(other.bpm), scale(other.scale), syncData(other.syncData) {}

  // Found when created.
  engine::Ref<engine::AudioSource> audio;
  float bpm = 120;
  // Note names, one per bar in turn.
  std::vector<std::string> scale;
  // In ascending time order, at least one.
  std::vector<VisualSyncData> syncData;
  int lastSync = 0;

  // Audio samples of one bar of four beats, and of one beat.
  float Bar() const { return bar_; }
  void SetBar(float value) { bar_ = value; }
  float Beat() const { return beat_; }
  void SetBeat(float value) { beat_ = value; }
  bool IsPlaying() const;
  // The source's playback position in samples.
  int Time() const;

  void Initialize();
  void Play();
  void Stop();
  void ResetSyncData() { lastSync = 0; }
  // The note of the bar playing: the first during the first bar, the last at the very start.
  std::string GetCurrentNote() const;
  // The latest sync point reached; each call resumes where the last one stopped.
  VisualSyncData GetSyncData();
  VisualSyncData GetSyncData(int i) const;

  void Awake() override;

 private:
  float bar_ = 0;
  float beat_ = 0;
};

}  // namespace haulhold
