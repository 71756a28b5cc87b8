// What OpenAL Soft actually mixes, heard through its loopback device: one-shots,
// pitch, volume and a one-shot over a playing clip.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal_backend.h"
#include "engine/platform/headless/driver.h"
#include "tests/engine/audio/tones.h"

namespace {

using engine::AudioSource;
using hh_test::kRate;
using hh_test::Tone;

// A source without a clip on the loopback device, which mixes only when Render asks for samples.
// The tests therefore hear an exact stretch of sound and do not depend on the machine's speed.
class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto backend = engine::OpenAlBackend::Open(engine::OpenAlOptions::Loopback(kRate), &error);
    if (!backend) GTEST_SKIP() << "OpenAL Soft's loopback device is not available: " << error;
    device_ = backend.get();
    audio().SetBackend(std::move(backend));
    source_ = &driver_.scene().CreateObject("speaker").AddComponent<AudioSource>();
    driver_.Step();
  }

  engine::AudioSystem& audio() { return driver_.scene().Module<engine::AudioSystem>(); }
  AudioSource& source() { return *source_; }
  // Mixes first and then runs a frame, so the source's state after a call reflects what has just
  // been heard, such as a one-shot that ended.
  std::vector<float> Render(double seconds) {
    auto samples = device_->RenderSamples(static_cast<int>(std::lround(seconds * kRate)));
    driver_.Step();
    return samples;
  }
  // The loudness of a looping 441 Hz tone, past OpenAL's short gain ramp at the start.
  double SteadyRms() {
    std::vector<float> mix = Render(0.2);
    // Rms counts frames, so the stereo buffer's size is halved: of 8820 frames the first 2205,
    // 0.05 s, are left out.
    return hh_test::Rms(mix, kRate / 20, mix.size() / 2);
  }

  engine::headless::Driver driver_;
  engine::OpenAlBackend* device_ = nullptr;
  AudioSource* source_ = nullptr;
};

TEST_F(Loopback, AOneShotSoundsAndThereIsSilenceBeforeAndAfterIt) {
  EXPECT_EQ(hh_test::Peak(Render(0.1)), 0.0f);
  source().PlayOneShot(Tone(441, 0.2));
  std::vector<float> mix = Render(0.4);
  hh_test::Span heard = hh_test::Audible(mix);
  EXPECT_GT(hh_test::Peak(mix), 0.2f);
  // 100 frames are about 2.3 ms.
  EXPECT_LT(heard.first, 100u) << "it starts at once";
  EXPECT_NEAR(heard.Seconds(), 0.2, 0.005);
  EXPECT_EQ(hh_test::Peak(Render(0.1)), 0.0f) << "and ends";
  EXPECT_EQ(source().OneShotsPlaying(), 0);
}

TEST_F(Loopback, PitchPlaysFasterAndHigher) {
  const float pitches[] = {0.5f, 1, 2};
  for (float pitch : pitches) {
    source().SetClip(Tone(441, 0.4));
    source().SetPitch(pitch);
    source().Play();
    // Longer than the slowest case, 0.4 / 0.5 = 0.8 s, so each pitch is heard to its end and the
    // source has stopped by itself.
    std::vector<float> mix = Render(1.0);
    hh_test::Span heard = hh_test::Audible(mix);
    EXPECT_NEAR(heard.Seconds(), 0.4 / pitch, 0.005) << "pitch " << pitch;
    EXPECT_NEAR(hh_test::Frequency(mix, heard), 441 * pitch, 441 * pitch * 0.02) << "pitch " << pitch;
    EXPECT_FALSE(source().IsPlaying()) << "pitch " << pitch;
  }
}

TEST_F(Loopback, VolumeMuteAndTheMasterVolumeScaleTheAmplitude) {
  auto tone = Tone(441, 1.0);
  source().SetClip(tone);
  source().SetLoop(true);
  source().Play();
  // The level at full volume. The cases compare against it, so the mixer's own gain cancels out.
  const double full = SteadyRms();
  // Fatal, because the ratios below would mean nothing if this were silence.
  ASSERT_GT(full, 0.1);
  source().Stop();

  struct Case {
    const char* what;
    float volume;
    bool mute;
    float master;
    float oneShotScale;  // 0: the clip plays with Play
    double ratio;
  };
  const Case cases[] = {
      {"half volume", 0.5f, false, 1, 0, 0.5},
      {"quarter volume", 0.25f, false, 1, 0, 0.25},
      {"muted", 1, true, 1, 0, 0},
      {"half master volume", 1, false, 0.5f, 0, 0.5},
      {"half of each", 0.5f, false, 0.5f, 0, 0.25},
      {"a one-shot at half scale", 1, false, 1, 0.5f, 0.5},
      {"a one-shot at half scale on a half-volume source", 0.5f, false, 1, 0.5f, 0.25},
  };
  for (const Case& c : cases) {
    source().SetVolume(c.volume);
    source().SetMute(c.mute);
    audio().SetMasterVolume(c.master);
    // The one-shot's scale multiplies with the source's volume: 0.5 * 0.5 gives 0.25 in the last
    // case.
    if (c.oneShotScale > 0) {
      source().PlayOneShot(tone, c.oneShotScale);
    } else {
      source().Play();
    }
    EXPECT_NEAR(SteadyRms() / full, c.ratio, 0.01) << c.what;
    // Ends the one-second one-shot too, which would otherwise sound on into the next case.
    source().Stop();
  }
}

TEST_F(Loopback, AOneShotMixesOverThePlayingClip) {
  // At 0.3 each the two tones peak at 0.6 together, below full scale, so clipping can't distort
  // the measure.
  source().SetClip(Tone(441, 1.0, 0.3f));
  source().SetLoop(true);
  source().Play();
  const double clip = SteadyRms();
  source().PlayOneShot(Tone(1323, 0.3, 0.3f));
  std::vector<float> both = Render(0.2);
  // Two tones of one amplitude at different pitches: the power adds.
  EXPECT_NEAR(hh_test::Rms(both, kRate / 20, both.size() / 2) / clip, std::sqrt(2.0), 0.03);
  EXPECT_TRUE(source().IsPlaying());
  // Brings the one-shot to 0.4 s, past its 0.3 s length.
  Render(0.2);
  EXPECT_EQ(source().OneShotsPlaying(), 0);
  EXPECT_NEAR(SteadyRms() / clip, 1.0, 0.01) << "the clip plays on alone";
}

TEST_F(Loopback, EachClipIsUploadedOnceAndGivenBackWhenNobodyHoldsIt) {
  auto blip = Tone(882, 0.05);
  for (int i = 0; i < 10; ++i) source().PlayOneShot(blip);
  source().PlayOneShot(Tone(441, 0.05));  // held by its voice only
  // Ten plays of the blip share one buffer; the other tone has the second.
  EXPECT_EQ(device_->BufferCount(), 2);
  Render(0.1);
  // The blip has ended as well, but the local pointer still holds it, so its buffer stays.
  EXPECT_EQ(device_->BufferCount(), 1) << "the second clip ended and nobody holds it";
  blip.reset();
  // The buffer is given back during a frame, after the last owner has let go.
  driver_.Step();
  EXPECT_EQ(device_->BufferCount(), 0);
}

}  // namespace
