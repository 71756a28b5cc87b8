/*
 * Keeps background music going by polling: Play only sets a flag, and Update draws a new track
 * whenever music is wanted and the current one is silent. Stop clears the flag, so the silence
 * that follows is not taken for a track's end.
 */
#include "audio/music_player.h"

#include "audio/track.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_static.h"

namespace haulhold {

namespace {
engine::SceneStatic<engine::Event<>> onPlay;
engine::SceneStatic<engine::Event<>> onStop;
}  // namespace

engine::Event<>& MusicPlayer::OnPlay() { return *onPlay; }
engine::Event<>& MusicPlayer::OnStop() { return *onStop; }

void MusicPlayer::Start() { FillPlaylist(nullptr); }

void MusicPlayer::Update() {
  if (isPlaying_ && (!currentTrack_ || !currentTrack_->IsPlaying())) ChooseTrack();
}

void MusicPlayer::Play() {
  isPlaying_ = true;
  OnPlay().Raise();
}

void MusicPlayer::Stop() {
  isPlaying_ = false;
  if (currentTrack_) currentTrack_->Stop();
  OnStop().Raise();
}

// Appends without clearing, so filling a list that still has tracks would double them.
void MusicPlayer::FillPlaylist(Track* exclude) {
  for (const auto& track : bgm)
    if (track && (track.Get() != exclude || bgm.size() == 1)) playlist.push_back(track);
}

void MusicPlayer::ChooseTrack() {
  std::erase_if(playlist, [](const engine::Ref<Track>& t) { return !t; });
  if (playlist.empty()) FillPlaylist(currentTrack_.Get());
  if (playlist.empty()) {
    // Nothing to play: asked once, not every frame.
    engine::Log::Warning("The music player has no tracks; the music stays off.");
    isPlaying_ = false;
    return;
  }
  engine::Ref<Track> previous = currentTrack_;
  // Which track plays is cosmetic: it never moves the game's own draws.
  const int index = scene().cosmeticRandom().Range(0, static_cast<int>(playlist.size()));
  currentTrack_ = playlist[static_cast<size_t>(index)];
  // Has to come before Play: with a single track, previous and current are the same, and stopping
  // afterwards would silence it.
  if (previous) previous->Stop();
  currentTrack_->Play();
  playlist.erase(playlist.begin() + index);
  // Returned only after the draw, so it could not be picked. With A, B and C, playing B and then A
  // leaves C and B.
  if (previous) playlist.push_back(previous);
}

}  // namespace haulhold
