#include "art/sounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/random.h"

namespace haulhold {

namespace {

constexpr double kTau = 6.283185307179586;

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }
// Semitones from A4 of a few notes.
enum : int { C2 = -33, F2 = -28, G2 = -26, A2 = -24, C4 = -9, D4 = -7, E4 = -5, F4 = -4, Fs4 = -3, G4 = -2, A4 = 0,
             B4 = 2, C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12, B5 = 14, C6 = 15, E6 = 19, G6 = 22, C7 = 27, E7 = 31 };

// A buffer that, when looping, folds what runs past its end back to its start.
struct SampleBuffer {
  std::vector<double> s;
  bool wrap = false;
  explicit SampleBuffer(double seconds, bool loop = false) : s(Frames(seconds)), wrap(loop) {}
  static size_t Frames(double seconds) { return static_cast<size_t>(seconds * kSampleRate); }
  void Add(long i, double v) {
    long n = static_cast<long>(s.size());
    if (wrap) i = ((i % n) + n) % n;
    if (i >= 0 && i < n) s[static_cast<size_t>(i)] += v;
  }
};

// One note of a timbre (relative amplitudes of the harmonics), a quick attack and an
// exponential decay, faded out over its last 10 ms.
void Tone(SampleBuffer& t, double start, double length, double freq, double amp, double decay,
          const std::vector<std::pair<double, double>>& partials, double attack = 0.004) {
  long first = std::lround(start * kSampleRate), count = std::lround(length * kSampleRate);
  double norm = 0;
  for (const auto& p : partials) norm += p.second;
  // Each partial as a unit phasor turned a step per sample: no sine per sample.
  struct Phasor {
    double re, im, stepRe, stepIm, weight;
  };
  std::vector<Phasor> ph;
  for (const auto& [harmonic, weight] : partials) {
    double w = kTau * freq * harmonic / kSampleRate;
    ph.push_back({1, 0, std::cos(w), std::sin(w), weight / norm});
  }
  double fall = std::exp(-1.0 / (decay * kSampleRate)), env = amp;
  for (long i = 0; i < count; ++i) {
    double x = static_cast<double>(i) / kSampleRate;
    double v = 0;
    for (Phasor& p : ph) {
      v += p.weight * p.im;
      double re = p.re * p.stepRe - p.im * p.stepIm;
      p.im = p.re * p.stepIm + p.im * p.stepRe;
      p.re = re;
    }
    t.Add(first + i, env * std::min(1.0, x / attack) * std::min(1.0, (length - x) / 0.01) * v);
    env *= fall;
  }
}

void Noise(SampleBuffer& t, engine::Random& r, double start, double length, double amp, double decay, double smooth) {
  long first = std::lround(start * kSampleRate), count = std::lround(length * kSampleRate);
  double low = 0;
  for (long i = 0; i < count; ++i) {
    double x = static_cast<double>(i) / kSampleRate;
    double white = r.Range(-1.0f, 1.0f);
    low += (white - low) * smooth;  // one-pole low-pass: smaller is darker
    double env = std::min(1.0, x / 0.003) * std::exp(-x / decay) * std::min(1.0, (length - x) / 0.01);
    t.Add(first + i, amp * env * low);
  }
}

// Gentle saturation, then the loudest sample brought to `peak`.
std::vector<float> Finish(SampleBuffer& t, double peak) {
  double top = 0;
  for (double& v : t.s) {
    v = std::tanh(v);
    top = std::max(top, std::fabs(v));
  }
  double gain = top > 0 ? peak / top : 0;
  std::vector<float> out(t.s.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(t.s[i] * gain);
  return out;
}

// The clip of `seconds`, its samples made by `make` when first read.
std::shared_ptr<const engine::AudioClip> Deferred(std::string name, double seconds, std::vector<float> (*make)()) {
  return engine::AudioClip::CreateDeferred(std::move(name), static_cast<int>(SampleBuffer::Frames(seconds)), 1,
                                           kSampleRate, make);
}

const std::vector<std::pair<double, double>> kBell = {{1, 1}, {2, 0.35}, {3, 0.12}, {4.2, 0.08}};
const std::vector<std::pair<double, double>> kSquarish = {{1, 1}, {2, 0.15}, {3, 0.3}, {5, 0.14}, {7, 0.06}};
const std::vector<std::pair<double, double>> kPluck = {{1, 1}, {2, 0.5}, {3, 0.25}, {4, 0.1}};

constexpr double kCoinsSeconds = 0.6, kLevelCompleteSeconds = 1.5, kFireworksSeconds = 1.8;
constexpr double kClickSeconds = 0.12, kTickSeconds = 0.08, kChestOpenSeconds = 1.3, kPopSeconds = 0.6,
                 kGameOverSeconds = 1.7;

std::vector<float> CoinsSamples() {
  SampleBuffer t(kCoinsSeconds);
  Tone(t, 0.0, 0.1, Note(B5), 0.8, 0.06, kBell);
  Tone(t, 0.075, 0.52, Note(E6), 1.0, 0.16, kBell);
  return Finish(t, 0.7);
}

std::vector<float> LevelCompleteSamples() {
  SampleBuffer t(kLevelCompleteSeconds);
  const int run[] = {C5, E5, G5, C6};
  for (int i = 0; i < 4; ++i) Tone(t, 0.1 * i, 0.2, Note(run[i]), 0.7, 0.12, kSquarish);
  for (int n : {C5, E5, G5, C6}) Tone(t, 0.42, 1.05, Note(n), 0.35, 0.45, kSquarish, 0.01);
  Tone(t, 0.42, 0.8, Note(G6), 0.12, 0.25, kBell);  // a little sparkle on top
  return Finish(t, 0.8);
}

std::vector<float> FireworksSamples() {
  SampleBuffer t(kFireworksSeconds);
  engine::Random r(5);
  Noise(t, r, 0.03, 0.9, 1.6, 0.22, 0.08);  // the bang, dark and long
  Noise(t, r, 0.03, 0.15, 0.6, 0.04, 0.6);  // its crack
  // Crackle: short bright bursts thinning out.
  for (int i = 0; i < 70; ++i) {
    double at = 0.2 + 1.4 * std::pow(r.Value(), 1.6);
    double fade = std::exp(-(at - 0.2) / 0.6);
    Noise(t, r, at, 0.012, r.Range(0.3f, 0.8f) * fade, 0.003, 0.7);
  }
  return Finish(t, 0.85);
}

// A short wooden tock: two quickly dying tones over a tap of noise, loudest at once.
std::vector<float> ClickSamples() {
  SampleBuffer t(kClickSeconds);
  engine::Random r(11);
  Tone(t, 0, kClickSeconds, 1800, 0.6, 0.012, kPluck, 0.0005);
  Tone(t, 0, kClickSeconds, 900, 0.8, 0.022, kPluck, 0.0005);
  Noise(t, r, 0, 0.02, 0.5, 0.004, 0.6);
  return Finish(t, 0.6);
}

// The pip of a figure counting: one bright, very short bell note.
std::vector<float> TickSamples() {
  SampleBuffer t(kTickSeconds);
  Tone(t, 0, kTickSeconds, Note(E7), 1.0, 0.014, kBell, 0.0008);
  return Finish(t, 0.55);
}

// The lid's thump and the latch, then the gold's shimmer running up.
std::vector<float> ChestOpenSamples() {
  SampleBuffer t(kChestOpenSeconds);
  engine::Random r(13);
  Noise(t, r, 0, 0.25, 1.4, 0.06, 0.04);  // the thump, dark
  Tone(t, 0, 0.3, 110, 0.6, 0.07, kPluck);
  Noise(t, r, 0.015, 0.02, 0.5, 0.005, 0.8);  // the latch
  const int run[] = {C6, E6, G6, C7, E7};
  for (int i = 0; i < 5; ++i) Tone(t, 0.18 + 0.07 * i, 0.9, Note(run[i]), 0.45, 0.22, kBell);
  return Finish(t, 0.8);
}

// One firework's pop: a dark bang, its crack and a little crackle after.
std::vector<float> PopSamples() {
  SampleBuffer t(kPopSeconds);
  engine::Random r(17);
  Noise(t, r, 0, 0.4, 1.4, 0.07, 0.12);
  Noise(t, r, 0, 0.05, 0.6, 0.012, 0.7);
  for (int i = 0; i < 14; ++i) {
    double at = 0.08 + 0.4 * std::pow(r.Value(), 1.5);
    Noise(t, r, at, 0.01, r.Range(0.2f, 0.5f) * std::exp(-(at - 0.08) / 0.2), 0.003, 0.7);
  }
  return Finish(t, 0.8);
}

// A lost level: four notes sinking by semitones, the last held and fading.
std::vector<float> GameOverSamples() {
  SampleBuffer t(kGameOverSeconds);
  const int fall[] = {G4, Fs4, F4};
  for (int i = 0; i < 3; ++i) Tone(t, 0.3 * i, 0.3, Note(fall[i]), 0.6, 0.2, kSquarish, 0.01);
  Tone(t, 0.9, 0.8, Note(E4), 0.7, 0.35, kSquarish, 0.01);
  Tone(t, 0.9, 0.8, Note(E4 - 12), 0.35, 0.35, kPluck, 0.01);  // an octave below, for weight
  return Finish(t, 0.75);
}

double MusicSeconds() {
  const double beat = 60.0 / MusicLoop().bpm, bar = 4 * beat;
  return 4 * bar;
}

std::vector<float> MusicSamples() {
  const double beat = 60.0 / MusicLoop().bpm, bar = 4 * beat;
  SampleBuffer t(MusicSeconds(), true);
  engine::Random r(9);
  const int roots[] = {C2, G2, A2, F2};
  const int chords[4][3] = {{C4, E4, G4}, {D4, G4, B4}, {C4, E4, A4}, {F4, A4, C5}};
  for (int b = 0; b < 4; ++b) {
    double at = b * bar;
    // Bass: bouncing eighths on the root and its octave.
    for (int e = 0; e < 8; ++e)
      Tone(t, at + e * beat / 2, beat / 2, Note(roots[b] + (e % 4 == 2 ? 12 : 0)), 0.5, 0.12, kPluck);
    // Chords on the off-beats.
    for (int q = 0; q < 4; ++q)
      for (int n : chords[b]) Tone(t, at + q * beat + beat / 2, beat / 2, Note(n), 0.12, 0.08, kSquarish);
    // Drums: kick on one and three, a clap on two and four, hats on every eighth.
    for (int q = 0; q < 4; ++q) {
      double k = at + q * beat;
      if (q % 2 == 0) {
        long first = std::lround(k * kSampleRate);
        double phase = 0;
        for (long i = 0; i < std::lround(0.25 * kSampleRate); ++i) {
          double x = static_cast<double>(i) / kSampleRate;
          phase += kTau * (45 + 75 * std::exp(-x / 0.03)) / kSampleRate;
          t.Add(first + i, 0.7 * std::exp(-x / 0.09) * std::sin(phase) * std::min(1.0, (0.25 - x) / 0.01));
        }
      } else {
        Noise(t, r, k, 0.15, 0.35, 0.05, 0.5);
      }
      Noise(t, r, k, 0.04, 0.08, 0.012, 0.95);
      Noise(t, r, k + beat / 2, 0.04, 0.06, 0.012, 0.95);
    }
  }
  // A light pentatonic tune over the four bars: (beat, note, beats long).
  struct Step {
    double at;
    int note;
    double beats;
  };
  const Step tune[] = {{0, E5, 1},   {1, G5, 0.5}, {1.5, A5, 0.5}, {2, G5, 1},   {3, E5, 1},   {4, D5, 1},
                       {5, G5, 1},   {6, D5, 0.5}, {6.5, E5, 0.5}, {7, D5, 1},   {8, C5, 1},   {9, E5, 0.5},
                       {9.5, G5, 0.5}, {10, A5, 1.5}, {11.5, G5, 0.5}, {12, A5, 1}, {13, G5, 0.5}, {13.5, E5, 0.5},
                       {14, D5, 1},  {15, C5, 1}};
  for (const Step& s : tune) Tone(t, s.at * beat, s.beats * beat, Note(s.note), 0.3, 0.35, kBell, 0.006);
  return Finish(t, 0.85);
}

}  // namespace

const MusicLoopInfo& MusicLoop() {
  static const MusicLoopInfo info{150, {"C", "G", "Am", "F"}};
  return info;
}

std::shared_ptr<const engine::AudioClip> SynthesizeCoins() { return Deferred("coins", kCoinsSeconds, CoinsSamples); }

std::shared_ptr<const engine::AudioClip> SynthesizeLevelComplete() {
  return Deferred("level_complete", kLevelCompleteSeconds, LevelCompleteSamples);
}

std::shared_ptr<const engine::AudioClip> SynthesizeFireworks() {
  return Deferred("fireworks", kFireworksSeconds, FireworksSamples);
}

std::shared_ptr<const engine::AudioClip> SynthesizeClick() { return Deferred("click", kClickSeconds, ClickSamples); }

std::shared_ptr<const engine::AudioClip> SynthesizeTick() { return Deferred("tick", kTickSeconds, TickSamples); }

std::shared_ptr<const engine::AudioClip> SynthesizeChestOpen() {
  return Deferred("chest_open", kChestOpenSeconds, ChestOpenSamples);
}

std::shared_ptr<const engine::AudioClip> SynthesizeFireworkPop() {
  return Deferred("firework_pop", kPopSeconds, PopSamples);
}

std::shared_ptr<const engine::AudioClip> SynthesizeGameOver() {
  return Deferred("game_over", kGameOverSeconds, GameOverSamples);
}

std::shared_ptr<const engine::AudioClip> SynthesizeMusicLoop() {
  return Deferred("music", MusicSeconds(), MusicSamples);
}

}  // namespace haulhold
