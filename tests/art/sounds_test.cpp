#include "art/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Clip = std::shared_ptr<const engine::AudioClip>;

double Rms(const std::vector<float>& s, double from, double to) {
  size_t a = static_cast<size_t>(from * haulhold::kSampleRate), b = static_cast<size_t>(to * haulhold::kSampleRate);
  b = std::min(b, s.size());
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

// The strength of one frequency over a stretch of the clip (Goertzel).
double Strength(const std::vector<float>& s, double from, double to, double freq) {
  size_t a = static_cast<size_t>(from * haulhold::kSampleRate), b = static_cast<size_t>(to * haulhold::kSampleRate);
  double k = 2 * std::cos(2 * M_PI * freq / haulhold::kSampleRate), s1 = 0, s2 = 0;
  for (size_t i = a; i < std::min(b, s.size()); ++i) {
    double v = s[i] + k * s1 - s2;
    s2 = s1;
    s1 = v;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - k * s1 * s2);
}

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

TEST(Sounds, ClipsAreShortAudibleMonoWithinRange) {
  struct Case {
    const char* name;
    Clip (*make)();
  };
  const Case cases[] = {{"coins", haulhold::SynthesizeCoins},
                        {"level_complete", haulhold::SynthesizeLevelComplete},
                        {"fireworks", haulhold::SynthesizeFireworks},
                        {"music", haulhold::SynthesizeMusicLoop}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clip clip = c.make();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_GT(clip->Length(), 0.3f);
    EXPECT_LT(clip->Length(), 8.0f);
    float peak = 0;
    for (float v : clip->Data()) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
    EXPECT_GT(Rms(clip->Data(), 0, clip->Length()), 0.03);
  }
}

TEST(Sounds, CoinsChimeUpwardsAndTheArpeggioRises) {
  Clip coins = haulhold::SynthesizeCoins();
  const auto& c = coins->Data();
  EXPECT_GT(Strength(c, 0, 0.07, Note(14)), 3 * Strength(c, 0, 0.07, Note(19))) << "B5 first";
  EXPECT_GT(Strength(c, 0.12, 0.4, Note(19)), 3 * Strength(c, 0.12, 0.4, Note(14))) << "then E6";

  Clip done = haulhold::SynthesizeLevelComplete();
  const auto& d = done->Data();
  const int run[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    double from = 0.1 * i + 0.02, to = 0.1 * i + 0.095;
    for (int j = 0; j < 4; ++j)
      if (j != i) {
        EXPECT_GT(Strength(d, from, to, Note(run[i])), Strength(d, from, to, Note(run[j])));
      }
  }
}

TEST(Sounds, FireworksBurstAndDieAway) {
  Clip f = haulhold::SynthesizeFireworks();
  double start = Rms(f->Data(), 0, 0.3), end = Rms(f->Data(), f->Length() - 0.3, f->Length());
  EXPECT_GT(start, 0.1);
  EXPECT_GT(start, 6 * end);
}

TEST(Sounds, MusicIsWholeBarsThatLoopWithoutAClick) {
  Clip m = haulhold::SynthesizeMusicLoop();
  const auto& s = m->Data();
  const haulhold::MusicLoopInfo& info = haulhold::MusicLoop();
  double bars = m->LengthSeconds() / (4 * 60.0 / info.bpm);
  EXPECT_NEAR(bars, static_cast<double>(info.barNotes.size()), 1e-3) << "one note name per bar";
  std::vector<float> steps;
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
  std::sort(steps.begin(), steps.end());
  float usual = steps[steps.size() * 999 / 1000];
  EXPECT_LE(std::fabs(s.front() - s.back()), usual) << "the seam is no louder than the music's own steps";
  // Each bar has its chord: the bass's root an octave up (its bounce, over the kick's
  // low thump) is stronger there than the other bars' roots.
  const int roots[] = {-21, -14, -12, -16};  // C3 G3 A3 F3
  double bar = 4 * 60.0 / info.bpm;
  for (int b = 0; b < 4; ++b)
    for (int o = 0; o < 4; ++o)
      if (o != b) {
        EXPECT_GT(Strength(s, b * bar, (b + 1) * bar, Note(roots[b])),
                  Strength(s, b * bar, (b + 1) * bar, Note(roots[o])))
            << "bar " << b << " against root " << o;
      }
}

}  // namespace
