#pragma once
// The music player and its tracks, the art's synthesised loops, built under the sound
// manager's object so that the sound switch silences them at once and brings them back:
//
//   MusicPlayer& music = BuildMusicPlayer(sound, art, {});
//
// SoundManager > Music (MusicPlayer) > one object per track (AudioSource, Track).
#include <string>
#include <vector>

namespace haulhold {

class ArtLibrary;
class MusicPlayer;
class SoundManager;

struct MusicSettings {
  // The art's tracks to play (sounds.h's MusicTracks(); none: all of them).
  std::vector<std::string> tracks;
  float volume = 0.35f;
  // Wanted from the start (the main menu on).
  bool playOnStart = true;
};

MusicPlayer& BuildMusicPlayer(SoundManager& sound, ArtLibrary& art, const MusicSettings& settings);

}  // namespace haulhold
