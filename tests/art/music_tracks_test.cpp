// The music player's tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "art/sounds.h"

namespace {

TEST(MusicTracks, AreWholeBarsThatLoopEachInItsOwnTempo) {
  std::set<float> tempos;
  const auto& tracks = haulhold::MusicTracks();
  ASSERT_GE(tracks.size(), 2u);
  for (int i = 0; i < static_cast<int>(tracks.size()); ++i) {
    const haulhold::MusicTrackInfo& info = tracks[static_cast<size_t>(i)];
    SCOPED_TRACE(info.name);
    tempos.insert(info.bpm);
    auto clip = haulhold::SynthesizeMusicTrack(i);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), info.name);
    const double bar = 4 * 60.0 / info.bpm;
    EXPECT_NEAR(clip->LengthSeconds() / bar, info.bars, 1e-3);
    EXPECT_EQ(info.barNotes.size(), 4u) << "a chord a bar, the progression's four";
    const auto& s = clip->Data();
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 0.9f);
    // The seam is no louder than the music's own steps.
    std::vector<float> steps;
    for (size_t k = 1; k < s.size(); ++k) steps.push_back(std::fabs(s[k] - s[k - 1]));
    auto usual = steps.begin() + static_cast<long>(steps.size() * 999 / 1000);
    std::nth_element(steps.begin(), usual, steps.end());
    EXPECT_LE(std::fabs(s.front() - s.back()), *usual);
    // The groove alone first, the same groove with a tune over it after: what the
    // second pass adds is a voice of its own.
    const size_t pass = static_cast<size_t>(4 * bar * clip->Frequency());
    double groove = 0, added = 0;
    for (size_t k = 0; k < pass; ++k) {
      groove += static_cast<double>(s[k]) * s[k];
      const double d = s[k + pass] - s[k];
      added += d * d;
    }
    EXPECT_GT(added, 0.05 * groove);
  }
  EXPECT_EQ(tempos.size(), tracks.size()) << "no two tracks at one tempo";
  EXPECT_EQ(haulhold::SynthesizeMusicTrack(static_cast<int>(tracks.size())), nullptr);
}

}  // namespace
