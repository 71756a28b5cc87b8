#pragma once
// The game's sounds, synthesised as 44.1 kHz mono clips of a few seconds: a bright
// two-note chime for coins, a rising arpeggio for a completed level, a burst of noise
// and crackle for fireworks, and a short cheerful music loop; for the windows a button's
// click, the tick of a counting figure, a chest opening, one firework's pop and a
// sinking tune for a lost level. Each clip is made deferred: its length at once, its
// samples when first read (a sound device's upload).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace haulhold {

inline constexpr int kSampleRate = 44100;

std::shared_ptr<const engine::AudioClip> SynthesizeCoins();
std::shared_ptr<const engine::AudioClip> SynthesizeLevelComplete();
std::shared_ptr<const engine::AudioClip> SynthesizeFireworks();
// Short enough to play on every press or count step, loudest in their first hundredth
// of a second: "click" (0.12 s), "tick" (0.08 s), "firework_pop" (0.6 s).
std::shared_ptr<const engine::AudioClip> SynthesizeClick();
std::shared_ptr<const engine::AudioClip> SynthesizeTick();
std::shared_ptr<const engine::AudioClip> SynthesizeFireworkPop();
// "chest_open" (1.3 s) and "game_over" (1.7 s).
std::shared_ptr<const engine::AudioClip> SynthesizeChestOpen();
std::shared_ptr<const engine::AudioClip> SynthesizeGameOver();
// Seamless: its last sample runs on into its first.
std::shared_ptr<const engine::AudioClip> SynthesizeMusicLoop();

// What a music track needs to know of the loop: its tempo and the chord of each bar.
struct MusicLoopInfo {
  float bpm;
  std::vector<std::string> barNotes;
};
const MusicLoopInfo& MusicLoop();

// The music player's tracks ("music_meadow", "music_harbor", "music_market"): sixteen
// seamless bars each, every one in its own tempo, key and lead; the chord of each bar
// in turn is its scale of note names.
struct MusicTrackInfo {
  std::string name;
  float bpm;
  std::vector<std::string> barNotes;
  int bars;
  int sampleRate;
};
const std::vector<MusicTrackInfo>& MusicTracks();
// By its place in MusicTracks(); none for another number.
std::shared_ptr<const engine::AudioClip> SynthesizeMusicTrack(int index);
// Points for visuals that pulse with a track: each bar's downbeat (1) and its middle (0.5).
struct MusicSyncPoint {
  float time;
  float intensity;
};
std::vector<MusicSyncPoint> MusicSyncPoints(const MusicTrackInfo& track);

}  // namespace haulhold
