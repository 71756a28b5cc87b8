#pragma once
// The game's sounds, synthesised as 44.1 kHz mono clips of a few seconds: a bright
// two-note chime for coins, a rising arpeggio for a completed level, a burst of noise
// and crackle for fireworks, and a short cheerful music loop. Each clip is made
// deferred: its length at once, its samples when first read (a sound device's upload).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace haulhold {

inline constexpr int kSampleRate = 44100;

std::shared_ptr<const engine::AudioClip> SynthesizeCoins();
std::shared_ptr<const engine::AudioClip> SynthesizeLevelComplete();
std::shared_ptr<const engine::AudioClip> SynthesizeFireworks();
// Seamless: its last sample runs on into its first.
std::shared_ptr<const engine::AudioClip> SynthesizeMusicLoop();

// What a music track needs to know of the loop: its tempo and the chord of each bar.
struct MusicLoopInfo {
  float bpm;
  std::vector<std::string> barNotes;
};
const MusicLoopInfo& MusicLoop();

}  // namespace haulhold
