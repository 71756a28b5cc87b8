#pragma once
// Plays the background tracks one after another in random order, never the same one
// twice in a row when there are two or more: the playlist holds every track but the one
// playing, and the next is drawn from it. Play and Stop are for the scene's controls;
// while the music is not wanted no track is chosen.
//
// Put it and its tracks under the sound manager's object: the sound switch then
// silences them at once, and switching it back on starts a track again.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"

namespace haulhold {

class Track;

class MusicPlayer : public engine::SceneSingleton<MusicPlayer> {
 public:
  MusicPlayer() = default;
  MusicPlayer(const MusicPlayer& other) : SceneSingleton(other), bgm(other.bgm) {}

  std::vector<engine::Ref<Track>> bgm;
  // The tracks that may come next.
  std::vector<engine::Ref<Track>> playlist;

  Track* CurrentTrack() const { return currentTrack_.Get(); }
  void SetCurrentTrack(Track* track) { currentTrack_ = track; }
  // Music is wanted.
  bool IsPlaying() const { return isPlaying_; }
  void SetIsPlaying(bool playing) { isPlaying_ = playing; }
  static engine::Event<>& OnPlay();
  static engine::Event<>& OnStop();

  // The next frame starts a track.
  void Play();
  void Stop();
  // Every track of bgm but `exclude`, in order; a single track even when excluded.
  void FillPlaylist(Track* exclude);
  void ChooseTrack();

  void Start() override;
  void Update() override;

 private:
  engine::Ref<Track> currentTrack_;
  bool isPlaying_ = false;
};

}  // namespace haulhold
