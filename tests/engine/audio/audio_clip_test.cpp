/*
 * Checks how an AudioClip is built from float or 16-bit samples, at once or through a maker
 * function that runs on the first read. Good shapes are read back as frames, seconds and PCM; bad
 * ones must give a null clip and an error carrying the clip's name. The refusal tests pass the
 * case label as that name, so one string finds the log line and labels the failure.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"

namespace {

using engine::AudioClip;

TEST(AudioClip, DescribesItsSamples) {
  // Samples() counts frames, not floats: 44100 interleaved floats over 2 channels are 22050
  // frames, one second at 22050 Hz.
  auto clip = AudioClip::Create("coins", std::vector<float>(22050 * 2, 0.25f), 2, 22050);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "coins");
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 22050);
  EXPECT_EQ(clip->Samples(), 22050);
  EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
}

TEST(AudioClip, SixteenBitSamplesRoundTrip) {
  // The scale is 32768, so 16384 reads as 0.5 and -32768 as exactly -1. The extremes and the
  // smallest step, 1, show that the way back loses nothing.
  const std::vector<int16_t> pcm = {0, 16384, -16384, 32767, -32768, 1};
  auto clip = AudioClip::Create("pcm", pcm, 1, 8000);
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->Data()[1], 0.5f);
  EXPECT_FLOAT_EQ(clip->Data()[4], -1.0f);
  EXPECT_EQ(clip->ToPcm16(), pcm);
}

TEST(AudioClip, FloatsOutsideTheRangeAreClippedForTheSoundCard) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto clip = AudioClip::Create("loud", std::vector<float>{2.0f, -3.0f, nan, 1.0f}, 1, 8000);
  ASSERT_NE(clip, nullptr);
  // 1.0 would scale to 32768, one more than int16_t holds, so it ends at 32767 like 2.0. NaN has
  // no side to clip to and becomes 0.
  EXPECT_EQ(clip->ToPcm16(), (std::vector<int16_t>{32767, -32768, 0, 32767}));
}

TEST(AudioClip, RefusesBadShapesWithOneLineNamingTheClip) {
  struct Case {
    const char* what;
    size_t samples;
    int channels;
    int frequency;
  };
  const Case cases[] = {
      {"no samples", 0, 1, 44100},
      {"no channels", 100, 0, 44100},
      {"three channels", 99, 3, 44100},
      {"zero frequency", 100, 1, 0},
      {"negative frequency", 100, 1, -44100},
      {"half a stereo frame", 101, 2, 44100},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the counts below start from zero.
    engine::LogCapture log;
    EXPECT_EQ(AudioClip::Create(c.what, std::vector<float>(c.samples), c.channels, c.frequency), nullptr) << c.what;
    EXPECT_EQ(log.Count(c.what, engine::LogLevel::Error), 1) << c.what;
    EXPECT_EQ(log.Records().size(), 1u) << c.what;
  }
}

// A deferred clip tells its shape at once and makes its samples on the first read only.
TEST(AudioClip, ADeferredClipMakesItsSamplesOnceOnTheFirstRead) {
  int made = 0;
  const std::vector<float> stereo = {0.5f, -0.5f, 0.25f, -0.25f, 0, 0, 1, -1};
  // The shape is given in frames: 4 frames of 2 channels match the 8 floats the maker returns.
  auto clip = AudioClip::CreateDeferred("music", 4, 2, 8000, [&] {
    ++made;
    return stereo;
  });
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Samples(), 4);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 4.0 / 8000);
  EXPECT_FALSE(clip->IsLoaded());
  EXPECT_EQ(made, 0);
  EXPECT_EQ(clip->Data(), stereo);
  EXPECT_TRUE(clip->IsLoaded());
  EXPECT_EQ(clip->ToPcm16().size(), 8u);
  EXPECT_EQ(made, 1);
}

TEST(AudioClip, ADeferredClipKeepsItsLengthWhenItsSamplesMiscount) {
  struct Case {
    const char* what;
    std::vector<float> made;
    std::vector<float> kept;
  };
  const Case cases[] = {
      {"too few", {0.5f, 0.5f}, {0.5f, 0.5f, 0, 0}},
      {"too many", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    // Four mono frames are promised. Two samples are filled up with zeros and six are cut to four,
    // so Samples() stays true to what was told before the maker ran.
    auto clip = AudioClip::CreateDeferred(c.what, 4, 1, 8000, [&] { return c.made; });
    ASSERT_NE(clip, nullptr) << c.what;
    EXPECT_EQ(clip->Data(), c.kept) << c.what;
    EXPECT_EQ(clip->Samples(), 4) << c.what;
    EXPECT_EQ(log.Count(c.what, engine::LogLevel::Error), 1) << c.what;
    EXPECT_EQ(log.Records().size(), 1u) << c.what;
  }
}

TEST(AudioClip, ADeferredClipIsRefusedForTheSameShapesAndForNoMaker) {
  struct Case {
    const char* what;
    int frames, channels, frequency;
    bool maker;
  };
  const Case cases[] = {
      {"no frames", 0, 1, 44100, true},
      {"three channels", 100, 3, 44100, true},
      {"zero frequency", 100, 1, 0, true},
      {"nothing to make them", 100, 1, 44100, false},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    // Left empty when the case has no maker; the shape of that case is good, so the missing
    // function alone causes the refusal.
    std::function<std::vector<float>()> make;
    if (c.maker) make = [] { return std::vector<float>(100); };
    EXPECT_EQ(AudioClip::CreateDeferred(c.what, c.frames, c.channels, c.frequency, make), nullptr) << c.what;
    EXPECT_EQ(log.Count(c.what, engine::LogLevel::Error), 1) << c.what;
  }
}

}  // namespace
