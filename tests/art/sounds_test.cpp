/*
 * Synthesizes each clip and judges it by measurement instead of comparing it with stored samples.
 * Rms gives the loudness of a stretch of time and Strength the weight of one pitch in it, with
 * Note turning semitones into the frequency to ask for. The tests use these to check level and
 * length, the order of notes, how quickly a sound dies away, and whether the music loop joins up
 * and keeps to its chords.
 */
#include "art/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Clip = std::shared_ptr<const engine::AudioClip>;

// Times are in seconds and must not be negative. The end is cut to the clip's length, and a
// stretch that is empty or starts past the end gives 0.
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
  // The filter keeps just its last two outputs, s1 and s2, and k tunes it to freq.
  double k = 2 * std::cos(2 * M_PI * freq / haulhold::kSampleRate), s1 = 0, s2 = 0;
  for (size_t i = a; i < std::min(b, s.size()); ++i) {
    double v = s[i] + k * s1 - s2;
    s2 = s1;
    s1 = v;
  }
  // This grows with the number of samples and is not averaged, so compare strengths only over
  // stretches of equal length.
  return std::sqrt(s1 * s1 + s2 * s2 - k * s1 * s2);
}

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

TEST(Sounds, ClipsAreShortAudibleMonoWithinRange) {
  struct Case {
    const char* name;
    Clip (*make)();
    float shortest, longest;  // seconds
  };
  const Case cases[] = {{"coins", haulhold::SynthesizeCoins, 0.3f, 1},
                        {"level_complete", haulhold::SynthesizeLevelComplete, 0.8f, 2},
                        {"fireworks", haulhold::SynthesizeFireworks, 0.8f, 2.5f},
                        {"music", haulhold::SynthesizeMusicLoop, 4, 8},
                        {"click", haulhold::SynthesizeClick, 0.05f, 0.15f},
                        {"tick", haulhold::SynthesizeTick, 0.03f, 0.1f},
                        {"chest_open", haulhold::SynthesizeChestOpen, 0.6f, 2},
                        {"firework_pop", haulhold::SynthesizeFireworkPop, 0.2f, 0.8f},
                        {"game_over", haulhold::SynthesizeGameOver, 0.8f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clip clip = c.make();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_GT(clip->Length(), c.shortest);
    EXPECT_LT(clip->Length(), c.longest);
    float peak = 0;
    for (float v : clip->Data()) {
      // A NaN would slip through the peak checks, because std::max keeps the old peak when the
      // comparison is false.
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
    // A lone spike in silence could meet the peak limits, so the average level is checked as well.
    EXPECT_GT(Rms(clip->Data(), 0, clip->Length()), 0.03);
  }
}

TEST(Sounds, CoinsChimeUpwardsAndTheArpeggioRises) {
  Clip coins = haulhold::SynthesizeCoins();
  const auto& c = coins->Data();
  // The windows leave out 0.07 to 0.12 s, where one note gives way to the next.
  EXPECT_GT(Strength(c, 0, 0.07, Note(14)), 3 * Strength(c, 0, 0.07, Note(19))) << "B5 first";
  EXPECT_GT(Strength(c, 0.12, 0.4, Note(19)), 3 * Strength(c, 0.12, 0.4, Note(14))) << "then E6";

  Clip done = haulhold::SynthesizeLevelComplete();
  const auto& d = done->Data();
  const int run[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Notes start 0.1 s apart. Each window skips the first 20 ms and stops 5 ms before the next
    // note: the third runs from 0.22 to 0.295 s.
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

// Played on a press or a step of a count, these must sound at once and be over soon.
TEST(Sounds, ClicksTicksAndPopsStrikeAtOnceAndDieAway) {
  for (Clip (*make)() : {haulhold::SynthesizeClick, haulhold::SynthesizeTick, haulhold::SynthesizeFireworkPop}) {
    Clip clip = make();
    SCOPED_TRACE(clip->Name());
    const auto& s = clip->Data();
    size_t loudest = 0;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::fabs(s[i]) > std::fabs(s[loudest])) loudest = i;
    EXPECT_LT(static_cast<double>(loudest) / haulhold::kSampleRate, 0.01);
    // At most a quarter of the clip, so the opening and closing stretches cannot overlap: a clip
    // of 0.06 s is compared over 0.015 s at each end.
    double tail = std::min(0.03, clip->LengthSeconds() / 4);
    EXPECT_GT(Rms(s, 0, tail), 8 * Rms(s, clip->LengthSeconds() - tail, clip->LengthSeconds()));
  }
}

// A lost level sinks note by note; an opened chest rings upwards after its thump.
TEST(Sounds, GameOverSinksAndTheChestRingsUpwards) {
  Clip over = haulhold::SynthesizeGameOver();
  const auto& g = over->Data();
  const int fall[] = {-2, -3, -4, -5};  // G4 F#4 F4 E4
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Neighbouring notes are only a semitone apart, G4 at 392 Hz and F#4 at 370. A window of 0.22
    // s tells apart pitches about 5 Hz from each other, so a much shorter one would blur them.
    double from = 0.3 * i + 0.03, to = 0.3 * i + 0.25;
    for (int j = 0; j < 4; ++j)
      if (j != i) {
        EXPECT_GT(Strength(g, from, to, Note(fall[i])), 2 * Strength(g, from, to, Note(fall[j])));
      }
  }

  Clip chest = haulhold::SynthesizeChestOpen();
  const auto& c = chest->Data();
  const int run[] = {15, 19, 22, 27, 31};  // C6 E6 G6 C7 E7
  EXPECT_GT(Strength(c, 0, 0.12, 110), 5 * Strength(c, 0, 0.12, Note(run[0]))) << "the thump before the shimmer";
  // Each note is compared only with the one that follows, so earlier notes may still be ringing;
  // the last has no successor and is left out.
  for (int i = 0; i + 1 < 5; ++i) {
    SCOPED_TRACE(i);
    double from = 0.18 + 0.07 * i + 0.005, to = from + 0.06;
    EXPECT_GT(Strength(c, from, to, Note(run[i])), Strength(c, from, to, Note(run[i + 1])));
  }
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
  // The step that 99.9% of the steps do not exceed. Taking the largest instead would let a single
  // click inside the music excuse one at the seam.
  float usual = steps[steps.size() * 999 / 1000];
  EXPECT_LE(std::fabs(s.front() - s.back()), usual) << "the seam is no louder than the music's own steps";
  // Each bar has its chord: the bass's root an octave up (its bounce, over the kick's
  // low thump) is stronger there than the other bars' roots.
  const int roots[] = {-21, -14, -12, -16};  // C3 G3 A3 F3
  // Four beats to a bar: at 120 beats a minute, for example, a bar would last 2 s.
  double bar = 4 * 60.0 / info.bpm;
  for (int b = 0; b < 4; ++b)
    for (int o = 0; o < 4; ++o)
      if (o != b) {
        // Both strengths span the same whole bar, so they compare fairly. A bar beyond the clip's
        // end would give 0 on both sides and fail.
        EXPECT_GT(Strength(s, b * bar, (b + 1) * bar, Note(roots[b])),
                  Strength(s, b * bar, (b + 1) * bar, Note(roots[o])))
            << "bar " << b << " against root " << o;
      }
}

}  // namespace
