/*
 * Turns the art's track list into a MusicPlayer with one child object per track kept, each
 * carrying its source, tempo and sync points.
 */
#include "scene/windows/music_builder.h"

#include <algorithm>

#include "art/art_library.h"
#include "art/sounds.h"
#include "audio/music_player.h"
#include "audio/sound_manager.h"
#include "audio/track.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace haulhold {

MusicPlayer& BuildMusicPlayer(SoundManager& sound, ArtLibrary& art, const MusicSettings& settings) {
  engine::Scene& scene = sound.scene();
  engine::Scene::BuildScope scope(scene);
  engine::GameObject& root = scene.CreateObject("Music", &sound.transform());
  auto& player = root.AddComponent<MusicPlayer>();
  for (const MusicTrackInfo& info : MusicTracks()) {
    // An empty list lets all tracks through. Otherwise names must match exactly, and one that
    // matches nothing is passed over silently unless no track is left at all.
    if (!settings.tracks.empty() &&
        std::find(settings.tracks.begin(), settings.tracks.end(), info.name) == settings.tracks.end())
      continue;
    engine::GameObject& o = scene.CreateObject(info.name, &root.transform());
    auto& source = o.AddComponent<engine::AudioSource>(art.GetClip(info.name));
    source.SetVolume(settings.volume);
    auto& track = o.AddComponent<Track>();
    track.bpm = info.bpm;
    track.scale = info.barNotes;
    for (const MusicSyncPoint& p : MusicSyncPoints(info)) track.syncData.push_back({p.time, p.intensity});
    player.bgm.emplace_back(&track);
  }
  if (player.bgm.empty()) engine::Log::Warning("The music has none of the tracks asked for.");
  // Comes after the loop so that bgm is complete when playing starts. It is called even when the
  // list is empty.
  if (settings.playOnStart) player.Play();
  return player;
}

}  // namespace haulhold
