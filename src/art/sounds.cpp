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
  int rate = kSampleRate;
  explicit SampleBuffer(double seconds, bool loop = false, int sampleRate = kSampleRate)
      : s(Frames(seconds, sampleRate)), wrap(loop), rate(sampleRate) {}
  static size_t Frames(double seconds, int sampleRate = kSampleRate) { return static_cast<size_t>(seconds * sampleRate); }
  void Add(long i, double v) {
    long n = static_cast<long>(s.size());
    if (wrap && (i < 0 || i >= n)) i = ((i % n) + n) % n;
    if (i >= 0 && i < n) s[static_cast<size_t>(i)] += v;
  }
};

// One note of a timbre (relative amplitudes of the harmonics), a quick attack and an
// exponential decay, faded out over its last 10 ms.
void Tone(SampleBuffer& t, double start, double length, double freq, double amp, double decay,
          const std::vector<std::pair<double, double>>& partials, double attack = 0.004) {
  long first = std::lround(start * t.rate), count = std::lround(length * t.rate);
  double norm = 0;
  for (const auto& p : partials) norm += p.second;
  // Each partial as a unit phasor turned a step per sample: no sine per sample.
  struct Phasor {
    double re, im, stepRe, stepIm, weight;
  };
  std::vector<Phasor> ph;
  for (const auto& [harmonic, weight] : partials) {
    double w = kTau * freq * harmonic / t.rate;
    ph.push_back({1, 0, std::cos(w), std::sin(w), weight / norm});
  }
  double fall = std::exp(-1.0 / (decay * t.rate)), env = amp;
  for (long i = 0; i < count; ++i) {
    double x = static_cast<double>(i) / t.rate;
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
  long first = std::lround(start * t.rate), count = std::lround(length * t.rate);
  double low = 0;
  for (long i = 0; i < count; ++i) {
    double x = static_cast<double>(i) / t.rate;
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
// The music tracks' off-beat chords: soft, and cheap to make for their many notes.
const std::vector<std::pair<double, double>> kPad = {{1, 1}, {2, 0.2}, {3, 0.25}};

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


// ---- The music player's tracks: a four-bar progression played four times — the groove
// alone, then a tune over it, a second tune, the first again doubled an octave up — so
// sixteen bars that loop. Made at half the effects' rate: a sound device makes every
// clip as the game starts, and music this soft loses nothing by it.
constexpr int kMusicRate = 22050;
constexpr int kTrackBars = 16;

enum : int { Bb1 = -35, D2 = -31, E2 = -29, Bb4 = 1, F5 = 8, Fs5 = 9 };

struct TuneStep {
  double at;  // beats from the start of the four bars
  int note;
  double beats;
};

struct TrackRecipe {
  MusicTrackInfo info;
  int roots[4];
  int chords[4][3];
  std::vector<TuneStep> tuneA, tuneB;
  const std::vector<std::pair<double, double>>* lead;
  bool halfTime;  // kick on one only, the clap on three
  double swing;   // share of an eighth the off-beat eighths come late
};

const std::vector<TrackRecipe>& TrackRecipes() {
  static const std::vector<TrackRecipe> recipes = [] {
    std::vector<TrackRecipe> r;
    r.push_back({{"music_meadow", 120, {"C", "G", "Am", "F"}, kTrackBars, kMusicRate},
                 {C2, G2, A2, F2},
                 {{C4, E4, G4}, {D4, G4, B4}, {C4, E4, A4}, {F4, A4, C5}},
                 {{0, E5, 1}, {1, G5, 1}, {2, A5, 2}, {4, G5, 1}, {5, D5, 1}, {6, B4, 2}, {8, C5, 1}, {9, E5, 1},
                  {10, A5, 1.5}, {11.5, G5, 0.5}, {12, F4 + 12, 1}, {13, A5, 1}, {14, C6, 2}},
                 {{0, G5, 0.5}, {0.5, E5, 0.5}, {1, C5, 1}, {2, E5, 1}, {3, G5, 1}, {4, D5, 2}, {6, G5, 1},
                  {7, D5, 1}, {8, E5, 0.5}, {8.5, G5, 0.5}, {9, A5, 1}, {10, E5, 2}, {12, F5, 1}, {13, E5, 1},
                  {14, D5, 1}, {15, C5, 1}},
                 &kBell,
                 false,
                 0});
    r.push_back({{"music_harbor", 96, {"Dm", "Bb", "F", "C"}, kTrackBars, kMusicRate},
                 {D2, Bb1, F2, C2},
                 {{D4, F4, A4}, {D4, F4, Bb4}, {C4, F4, A4}, {C4, E4, G4}},
                 {{0, A4, 1.5}, {1.5, D5, 0.5}, {2, F5, 2}, {4, D5, 1}, {5, F5, 1}, {6, Bb4, 2}, {8, C5, 1},
                  {9, A4, 1}, {10, F4, 2}, {12, G4, 1}, {13, C5, 1}, {14, E5, 2}},
                 {{0, D5, 1}, {1, E5, 1}, {2, F5, 1}, {3, A5, 1}, {4, F5, 2}, {6, D5, 2}, {8, A4, 0.5},
                  {8.5, C5, 0.5}, {9, F5, 1}, {10, C5, 2}, {12, E5, 1}, {13, D5, 1}, {14, C5, 2}},
                 &kPluck,
                 true,
                 0.3});
    r.push_back({{"music_market", 132, {"G", "Em", "C", "D"}, kTrackBars, kMusicRate},
                 {G2, E2, C2, D2},
                 {{D4, G4, B4}, {E4, G4, B4}, {E4, G4, C5}, {D4, Fs4, A4}},
                 {{0, B4, 0.5}, {0.5, D5, 0.5}, {1, G5, 1}, {2, D5, 1}, {3, B4, 1}, {4, E5, 1}, {5, G5, 0.5},
                  {5.5, E5, 0.5}, {6, B4, 2}, {8, C5, 1}, {9, E5, 1}, {10, G5, 2}, {12, Fs5, 1}, {13, E5, 1},
                  {14, D5, 2}},
                 {{0, G5, 1}, {1, Fs5, 0.5}, {1.5, G5, 0.5}, {2, B4 + 12, 2}, {4, G5, 1}, {5, E5, 1}, {6, G5, 2},
                  {8, E5, 1}, {9, G5, 1}, {10, C5 + 12, 1}, {11, G5, 1}, {12, A5, 1}, {13, Fs5, 1}, {14, D5, 2}},
                 &kSquarish,
                 false,
                 0});
    return r;
  }();
  return recipes;
}

double BarSeconds(float bpm) { return 4 * 60.0 / bpm; }

// The four bars under the tunes: bass, chords and drums.
void Groove(SampleBuffer& t, const TrackRecipe& recipe) {
  const double beat = 60.0 / recipe.info.bpm, bar = 4 * beat;
  engine::Random r(21);
  auto eighth = [&](int e) { return e * beat / 2 + (e % 2 ? recipe.swing * beat / 2 : 0); };
  for (int b = 0; b < 4; ++b) {
    const double at = b * bar;
    for (int e = 0; e < 8; ++e) {
      if (recipe.halfTime && e % 2) continue;
      Tone(t, at + eighth(e), recipe.halfTime ? beat : beat / 2, Note(recipe.roots[b] + (e % 4 == 2 ? 12 : 0)), 0.5,
           0.14, kPluck);
    }
    for (int q = 0; q < 4; ++q)
      for (int n : recipe.chords[b]) Tone(t, at + q * beat + beat / 2, beat / 2, Note(n), 0.1, 0.09, kPad);
    for (int q = 0; q < 4; ++q) {
      const double k = at + q * beat;
      const bool kick = recipe.halfTime ? q == 0 : q % 2 == 0;
      const bool clap = recipe.halfTime ? q == 2 : q % 2 == 1;
      if (kick) {
        const long first = std::lround(k * t.rate);
        double phase = 0;
        const long n = std::lround(0.25 * t.rate);
        for (long i = 0; i < n; ++i) {
          const double x = static_cast<double>(i) / t.rate;
          phase += kTau * (45 + 75 * std::exp(-x / 0.03)) / t.rate;
          t.Add(first + i, 0.7 * std::exp(-x / 0.09) * std::sin(phase) * std::min(1.0, (0.25 - x) / 0.01));
        }
      }
      if (clap) Noise(t, r, k, 0.15, 0.3, 0.05, 0.5);
      Noise(t, r, at + eighth(2 * q), 0.04, 0.07, 0.012, 0.95);
      Noise(t, r, at + eighth(2 * q + 1), 0.04, 0.05, 0.012, 0.95);
    }
  }
}

void Tune(SampleBuffer& t, double start, float bpm, const std::vector<TuneStep>& tune,
          const std::vector<std::pair<double, double>>& lead, int transpose, double amp) {
  const double beat = 60.0 / bpm;
  for (const TuneStep& s : tune)
    Tone(t, start + s.at * beat, s.beats * beat, Note(s.note + transpose), amp, 0.35, lead, 0.006);
}

// Finish's saturation with a rational curve instead of tanh (within 2 % of it, and
// as steady): a track is long enough for tanh to cost more than all its notes.
std::vector<float> FinishTrack(SampleBuffer& t, double peak) {
  double top = 0;
  for (double& v : t.s) {
    const double x = std::clamp(v, -3.0, 3.0);
    v = x * (27 + x * x) / (27 + 9 * x * x);
    top = std::max(top, std::fabs(v));
  }
  const double gain = top > 0 ? peak / top : 0;
  std::vector<float> out(t.s.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(t.s[i] * gain);
  return out;
}

std::vector<float> TrackSamples(const TrackRecipe& recipe) {
  const double pass = 4 * BarSeconds(recipe.info.bpm);
  SampleBuffer groove(pass, true, recipe.info.sampleRate);
  Groove(groove, recipe);
  SampleBuffer t(pass * recipe.info.bars / 4, true, recipe.info.sampleRate);
  // The groove is the same in every pass: made once, laid down four times.
  for (size_t at = 0; at < t.s.size(); at += groove.s.size())
    std::copy_n(groove.s.begin(), std::min(groove.s.size(), t.s.size() - at), t.s.begin() + static_cast<long>(at));
  // Each tune made once over a pass (its notes end within it) and laid where it plays.
  auto lay = [&](const SampleBuffer& layer, int at, double gain) {
    const size_t from = static_cast<size_t>(at) * groove.s.size();
    const size_t n = std::min(layer.s.size(), t.s.size() - std::min(from, t.s.size()));
    for (size_t i = 0; i < n; ++i) t.s[from + i] += gain * layer.s[i];
  };
  SampleBuffer a(pass, true, recipe.info.sampleRate), b(pass, true, recipe.info.sampleRate),
      high(pass, true, recipe.info.sampleRate);
  Tune(a, 0, recipe.info.bpm, recipe.tuneA, *recipe.lead, 0, 0.3);
  Tune(b, 0, recipe.info.bpm, recipe.tuneB, *recipe.lead, 0, 0.3);
  Tune(high, 0, recipe.info.bpm, recipe.tuneA, kBell, 12, 0.1);
  lay(a, 1, 1);
  lay(b, 2, 1);
  lay(a, 3, 0.87);
  lay(high, 3, 1);
  return FinishTrack(t, 0.85);
}

}  // namespace

const std::vector<MusicTrackInfo>& MusicTracks() {
  static const std::vector<MusicTrackInfo> tracks = [] {
    std::vector<MusicTrackInfo> out;
    for (const TrackRecipe& r : TrackRecipes()) out.push_back(r.info);
    return out;
  }();
  return tracks;
}

std::vector<MusicSyncPoint> MusicSyncPoints(const MusicTrackInfo& track) {
  std::vector<MusicSyncPoint> points;
  const double bar = BarSeconds(track.bpm);
  for (int b = 0; b < track.bars; ++b) {
    points.push_back({static_cast<float>(b * bar), 1});
    points.push_back({static_cast<float>(b * bar + bar / 2), 0.5f});
  }
  return points;
}

std::shared_ptr<const engine::AudioClip> SynthesizeMusicTrack(int index) {
  const auto& recipes = TrackRecipes();
  if (index < 0 || index >= static_cast<int>(recipes.size())) return nullptr;
  const TrackRecipe& recipe = recipes[static_cast<size_t>(index)];
  const double seconds = BarSeconds(recipe.info.bpm) * recipe.info.bars;
  return engine::AudioClip::CreateDeferred(recipe.info.name, static_cast<int>(SampleBuffer::Frames(seconds, kMusicRate)), 1,
                                           kMusicRate, [index] { return TrackSamples(TrackRecipes()[static_cast<size_t>(index)]); });
}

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
