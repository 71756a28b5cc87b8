// The state every backend keeps for audio sources: position, end, loop, pitch,
// one-shots, seeks, pauses and the inactive-object rule. Each test runs on the null
// backend (advanced by the frame clock) and on OpenAL Soft's loopback device
// (advanced by mixing the same time), so the two stay the same.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"
#include "engine/platform/headless/driver.h"
#include "tests/engine/audio/tones.h"

namespace {

using engine::AudioSource;
using engine::AudioSystem;
using hh_test::Tone;

// Which backend a run of the suite plays on.
enum class Kind { Null, Loopback };

// A one-second clip on a source whose object hangs under a parent, so a test can switch off the
// component, its object or an ancestor. The tests drive time through Advance, which keeps the
// mixer and the frame clock together.
class Playback : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    // Nothing is installed for Kind::Null, since the headless driver's scene already starts on the
    // null backend.
    if (GetParam() == Kind::Loopback) {
      std::string error;
      auto backend = engine::OpenAlBackend::Open(engine::OpenAlOptions::Loopback(hh_test::kRate), &error);
      // The skip returns from SetUp and gtest then leaves out the test body, so source_ is not
      // used while it is still null.
      if (!backend) GTEST_SKIP() << "OpenAL Soft's loopback device is not available: " << error;
      // Taken before the move, which leaves `backend` empty.
      loopback_ = backend.get();
      audio().SetBackend(std::move(backend));
    }
    parent_ = &scene().CreateObject("speakers");
    speaker_ = &scene().CreateObject("speaker", &parent_->transform());
    source_ = &speaker_->AddComponent<AudioSource>(Tone(441, 1.0));
    driver_.Step();  // the scene starts; the source is enabled
  }

  engine::Scene& scene() { return driver_.scene(); }
  AudioSystem& audio() { return scene().Module<AudioSystem>(); }
  AudioSource& source() { return *source_; }

  // `seconds` pass: the loopback mixes them, then the frames run.
  void Advance(double seconds) {
    // Slices of at most one frame: 0.375 s makes three. The small bound keeps a rounding remainder
    // from adding one more, nearly empty, frame.
    for (double left = seconds; left > 1e-12; left -= kFrame) {
      double step = std::min(left, kFrame);
      // 0.125 s is 5512.5 samples and rounds up to 5513, so each full slice mixes half a sample
      // too many. Nine slices gain about 0.1 ms, well inside the loopback's tolerance.
      if (loopback_) loopback_->RenderSamples(static_cast<int>(std::lround(step * hh_test::kRate)));
      // Game and real time get the same step; the null backend follows the second one.
      driver_.Step(step, step);
    }
  }
  // The null backend keeps exact binary fractions; OpenAL reads back a float offset.
  double Tolerance() const { return loopback_ ? 2e-3 : 1e-9; }

  static constexpr double kFrame = 0.125;
  engine::headless::Driver driver_;
  // Borrowed from the audio system after SetBackend. Null means the test runs on the null backend,
  // which Advance and Tolerance use to tell the two apart.
  engine::OpenAlBackend* loopback_ = nullptr;
  engine::GameObject* parent_ = nullptr;
  engine::GameObject* speaker_ = nullptr;
  AudioSource* source_ = nullptr;
};

// The position is elapsed time times pitch. At pitch 2, 0.375 s gives 0.75; 0.625 s gives 1.25,
// past the one-second end, so the source stops and reads 0, or with a loop wraps to 0.25.
TEST_P(Playback, PositionFollowsTimeTimesPitchUntilTheEndOrAWrap) {
  struct Case {
    const char* what;
    float pitch;
    bool loop;
    double after;
    bool playing;
    double time;
  };
  // The clip is one second long.
  const Case cases[] = {
      {"plays on", 1, false, 0.375, true, 0.375},
      {"pitch 2 runs twice as fast", 2, false, 0.375, true, 0.75},
      {"pitch 2 ends in half the length", 2, false, 0.625, false, 0},
      {"pitch 0.5 runs half as fast", 0.5f, false, 0.75, true, 0.375},
      {"stops at the end", 1, false, 1.125, false, 0},
      {"a loop wraps", 1, true, 1.25, true, 0.25},
      {"a pitched loop wraps", 2, true, 0.625, true, 0.25},
  };
  for (const Case& c : cases) {
    // Stop puts the position back to 0, so no case starts where the one before it left off.
    source().Stop();
    source().SetPitch(c.pitch);
    source().SetLoop(c.loop);
    source().Play();
    EXPECT_TRUE(source().IsPlaying()) << c.what;
    Advance(c.after);
    EXPECT_EQ(source().IsPlaying(), c.playing) << c.what;
    EXPECT_NEAR(source().Time(), c.time, Tolerance()) << c.what;
    // One sample more than the scaled tolerance, as a whole sample number can't hold every
    // position.
    EXPECT_NEAR(source().TimeSamples(), c.time * hh_test::kRate, Tolerance() * hh_test::kRate + 1) << c.what;
  }
}

// The half-second one-shot lasts 0.5 / pitch: 0.25 s at pitch 2 and 1 s at pitch 0.5. The cases
// look shortly before and after each end, while the clip's own time runs on at the same pitch:
// 0.875 s at 0.5 is 0.4375.
TEST_P(Playback, OneShotsEndAfterTheirLengthOverPitchAndLeaveTheClipAlone) {
  struct Case {
    float pitch;
    double after;
    int sounding;
    double clipTime;  // where the looping one-second clip is meanwhile
  };
  // A half-second one-shot over the playing clip.
  const Case cases[] = {{1, 0.375, 1, 0.375},    {1, 0.625, 0, 0.625},     {2, 0.125, 1, 0.25},
                        {2, 0.375, 0, 0.75},     {0.5f, 0.875, 1, 0.4375}, {0.5f, 1.125, 0, 0.5625}};
  for (const Case& c : cases) {
    source().Stop();
    source().SetPitch(c.pitch);
    source().SetLoop(true);
    source().Play();
    source().PlayOneShot(Tone(882, 0.5), 0.5f);
    // Exactly one also shows that the Stop at the top of the loop cleared a one-shot still
    // sounding from the case before.
    EXPECT_EQ(source().OneShotsPlaying(), 1);
    Advance(c.after);
    EXPECT_EQ(source().OneShotsPlaying(), c.sounding) << "pitch " << c.pitch << " after " << c.after;
    EXPECT_TRUE(source().IsPlaying());
    EXPECT_NEAR(source().Time(), c.clipTime, Tolerance());
  }
}

TEST_P(Playback, SeeksPausesAndRestarts) {
  source().SetTime(0.25f);
  EXPECT_FLOAT_EQ(source().Time(), 0.25f) << "a stopped source keeps where it will start";
  source().Play();
  Advance(0.125);
  EXPECT_NEAR(source().Time(), 0.375, Tolerance());

  // The 0.25 set before the first Play is not used again: this one starts from 0, so 0.125 s later
  // the position is 0.125.
  source().Play();
  Advance(0.125);
  EXPECT_NEAR(source().Time(), 0.125, Tolerance()) << "Play again starts over";
  EXPECT_EQ(audio().Backend().AliveVoices(), 1) << "and replaces what it played";

  source().SetTime(0.5f);
  EXPECT_NEAR(source().Time(), 0.5, Tolerance()) << "a seek while playing is at once";
  Advance(0.125);
  EXPECT_NEAR(source().Time(), 0.625, Tolerance());

  // Stop-and-play with a start position, on the clip already playing.
  source().SetTime(0.25f);
  // Unlike the restart above, this Play comes straight after a seek and begins at the sought
  // place: 0.25 + 0.125 = 0.375.
  source().Play();
  Advance(0.125);
  EXPECT_NEAR(source().Time(), 0.375, Tolerance());

  source().PlayOneShot(Tone(882, 0.5));
  source().Pause();
  // Longer than the half-second one-shot, so one that ran on during the pause would have ended by
  // now.
  Advance(0.75);
  EXPECT_FALSE(source().IsPlaying());
  EXPECT_NEAR(source().Time(), 0.375, Tolerance()) << "paused";
  EXPECT_EQ(source().OneShotsPlaying(), 1) << "the one-shot is held too";
  source().UnPause();
  // The pause adds nothing to the position: 0.375 + 0.125 = 0.5.
  Advance(0.125);
  EXPECT_TRUE(source().IsPlaying());
  EXPECT_NEAR(source().Time(), 0.5, Tolerance());

  source().Stop();
  EXPECT_FALSE(source().IsPlaying());
  EXPECT_EQ(source().OneShotsPlaying(), 0) << "Stop ends the one-shots as well";
  EXPECT_FLOAT_EQ(source().Time(), 0.0f);
  EXPECT_EQ(audio().Backend().AliveVoices(), 0);
}

TEST_P(Playback, AnotherClipStopsThePlayingOne) {
  source().Play();
  Advance(0.25);
  source().SetClip(Tone(220, 2.0));
  EXPECT_FALSE(source().IsPlaying());
  EXPECT_FLOAT_EQ(source().Time(), 0.0f);
  // Beyond the old clip's one second but inside the new clip's two, so a bound kept from the old
  // clip would show here.
  source().SetTime(1.5f);
  source().Play();
  Advance(0.125);
  EXPECT_NEAR(source().Time(), 1.625, Tolerance()) << "the new clip's own length bounds the seek";
}

// The three ways a source can be off must act alike. Each case first asks for sounds while off,
// then switches off in the middle of playing, then switches on again.
TEST_P(Playback, ASourceOffTheSceneIgnoresPlayAndLosingItStopsEverything) {
  struct Case {
    const char* what;
    std::function<void(bool on)> set;
  };
  // The setters capture the fixture, so they reach the objects SetUp made for this test.
  const Case cases[] = {
      {"its object", [&](bool on) { speaker_->SetActive(on); }},
      {"a parent", [&](bool on) { parent_->SetActive(on); }},
      {"the component", [&](bool on) { source().SetEnabled(on); }},
  };
  for (const Case& c : cases) {
    c.set(false);
    source().Play();
    source().PlayOneShot(Tone(882, 0.5));
    Advance(0.125);
    EXPECT_FALSE(source().IsPlaying()) << c.what << " off: Play is ignored";
    EXPECT_EQ(source().OneShotsPlaying(), 0) << c.what << " off: PlayOneShot is ignored";
    EXPECT_EQ(audio().Backend().AliveVoices(), 0) << c.what;

    c.set(true);
    source().SetLoop(true);
    source().Play();
    source().PlayOneShot(Tone(882, 0.5));
    Advance(0.125);
    c.set(false);
    // Checked with no Advance in between: switching off stops the voices at once, not on the next
    // frame.
    EXPECT_FALSE(source().IsPlaying()) << c.what << " switched off while playing";
    EXPECT_EQ(audio().Backend().AliveVoices(), 0) << c.what << " switched off while playing";
    c.set(true);
    Advance(0.125);
    EXPECT_FALSE(source().IsPlaying()) << c.what << " back on: nothing resumes by itself";
    // The position is lost along with the voice, so a later Play would start at the beginning.
    EXPECT_FLOAT_EQ(source().Time(), 0.0f) << c.what;
  }
}

TEST_P(Playback, ABusyPoolDropsSoundsWithOneWarningAndReusesEndedVoices) {
  engine::LogCapture log;
  auto blip = Tone(882, 0.25);
  // Six more than the pool holds. The extra calls are dropped without cutting off a sounding
  // voice, and the six of them share a single warning.
  for (int i = 0; i < engine::AudioBackend::kMaxVoices + 6; ++i) source().PlayOneShot(blip);
  EXPECT_EQ(source().OneShotsPlaying(), engine::AudioBackend::kMaxVoices);
  EXPECT_EQ(log.Count("voices are busy", engine::LogLevel::Warning), 1);
  // Past the blip's 0.25 s, so every voice has ended and can be taken again.
  Advance(0.375);
  EXPECT_EQ(source().OneShotsPlaying(), 0);
  for (int i = 0; i < engine::AudioBackend::kMaxVoices; ++i) source().PlayOneShot(blip);
  EXPECT_EQ(source().OneShotsPlaying(), engine::AudioBackend::kMaxVoices) << "ended voices come back";
  // Filling the pool exactly to its limit is not a shortage, so the earlier warning is still the
  // only record.
  EXPECT_EQ(log.Records().size(), 1u);
}

// The name function makes the runs end in Null and Loopback in test names and filters, where gtest
// would otherwise number them 0 and 1.
INSTANTIATE_TEST_SUITE_P(Backends, Playback, ::testing::Values(Kind::Null, Kind::Loopback),
                         [](const auto& info) { return info.param == Kind::Null ? "Null" : "Loopback"; });

// ---- the null backend and the choice of backend

TEST(NullAudio, IsTheHeadlessDefaultAndFollowsRealNotGameTime) {
  // Made before the driver, so a message logged while the scene is set up would be caught too.
  engine::LogCapture log;
  engine::headless::Driver driver;
  auto& source = driver.scene().CreateObject("speaker").AddComponent<AudioSource>(Tone(441, 1.0));
  driver.Step();
  source.Play();
  driver.Step(0.125, 0.25);  // a slow frame of the game clock, say at a time scale
  EXPECT_DOUBLE_EQ(source.Time(), 0.25);
  EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(&driver.scene().Module<AudioSystem>().Backend()), nullptr);
  EXPECT_TRUE(log.Records().empty());
}

TEST(NullAudio, ACopiedSourceTakesTheSettingsAndStartsSilent) {
  engine::headless::Driver driver;
  auto& original = driver.scene().CreateObject("speaker").AddComponent<AudioSource>(Tone(441, 1.0));
  original.SetVolume(0.5f);
  original.SetPitch(2);
  original.SetLoop(true);
  // The source has to be enabled by a frame before Play, which a source that is off ignores.
  driver.Step();
  original.Play();
  original.PlayOneShot(Tone(882, 0.5));
  // Copied while the original has both a clip and a one-shot sounding, so voices shared by mistake
  // would show up in the copy's state or be ended by its Stop.
  auto& copy = *driver.scene().Instantiate(original.gameObject()).GetComponent<AudioSource>();
  EXPECT_EQ(copy.Clip(), original.Clip());
  EXPECT_EQ(std::make_tuple(copy.Volume(), copy.Pitch(), copy.Loop()), std::make_tuple(0.5f, 2.0f, true));
  EXPECT_FALSE(copy.IsPlaying());
  EXPECT_EQ(copy.OneShotsPlaying(), 0);
  copy.Stop();
  driver.Step(0.125, 0.125);
  EXPECT_TRUE(original.IsPlaying()) << "stopping the copy leaves the original alone";
  EXPECT_EQ(original.OneShotsPlaying(), 1);
}

TEST(NullAudio, KeepsTheMasterVolumeAcrossABackendChange) {
  engine::Scene scene;
  auto& audio = scene.Module<AudioSystem>();
  audio.SetMasterVolume(1.5f);
  // Volumes above 1 are held at 1.
  EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
  audio.SetMasterVolume(0.25f);
  // The new backend knows nothing of the volume set earlier. The audio system keeps the value and
  // hands it over in SetBackend, so a device opened late is as loud as the setting says.
  auto backend = std::make_unique<engine::NullAudioBackend>();
  auto* fresh = backend.get();
  audio.SetBackend(std::move(backend));
  EXPECT_FLOAT_EQ(fresh->MasterGain(), 0.25f);
}

TEST(NullAudio, NoSoundDeviceMeansOneWarningAndASilentGameThatStillKeepsTime) {
  engine::LogCapture log;
  engine::headless::Driver driver;
  auto& source = driver.scene().CreateObject("speaker").AddComponent<AudioSource>(Tone(441, 1.0));
  driver.Step();
  auto& audio = driver.scene().Module<AudioSystem>();
  // Opening fails without throwing: it returns false, logs one warning and leaves the scene on a
  // null backend, so the source below still plays by the clock.
  EXPECT_FALSE(audio.OpenDevice(engine::OpenAlOptions::Named("Haulhold test: no such sound device")));
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].level, engine::LogLevel::Warning);
  // Both texts are looked for in the same single record.
  EXPECT_EQ(log.Count("No sound device: 'Haulhold test: no such sound device' did not open"), 1);
  EXPECT_EQ(log.Count("the game runs silent"), 1);
  EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(&audio.Backend()), nullptr);
  source.Play();
  driver.Step(0.125, 0.125);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_DOUBLE_EQ(source.Time(), 0.125);
}

TEST(NullAudio, PlayingWithoutAClipSaysSo) {
  engine::LogCapture log;
  engine::headless::Driver driver;
  auto& source = driver.scene().CreateObject("speaker").AddComponent<AudioSource>();
  driver.Step();
  source.Play();
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.IsPlaying());
  // One warning from Play and one from PlayOneShot, each naming the object the source sits on.
  EXPECT_EQ(log.Count("'speaker'", engine::LogLevel::Warning), 2);
}

// ---- clips made deferred

// A clip that counts how often its samples were made.
std::shared_ptr<const engine::AudioClip> CountedTone(int& made, double seconds = 0.5) {
  // The maker may run long after this function returns, so `seconds` is captured by value. `made`
  // is a reference to the caller's counter, which must outlive any read of the clip's samples.
  return engine::AudioClip::CreateDeferred("counted", static_cast<int>(seconds * hh_test::kRate), 1, hh_test::kRate,
                                           [&made, seconds] {
                                             ++made;
                                             // The lambda returns its own copy of the vector, so
                                             // the temporary Tone clip may go away here.
                                             return Tone(441, seconds)->Data();
                                           });
}

TEST(DeferredClips, TheNullBackendPlaysThemByTheClockWithoutTheirSamples) {
  int made = 0;
  engine::headless::Driver driver;
  auto clip = CountedTone(made);
  auto& source = driver.scene().CreateObject("speaker").AddComponent<AudioSource>(clip);
  // Preparing on the null backend must not make the samples either; `made` is still 0 at the end.
  driver.scene().Module<AudioSystem>().Prepare(clip);
  driver.Step();
  source.Play();
  source.PlayOneShot(clip);
  driver.Step(0.25, 0.25);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_DOUBLE_EQ(source.Time(), 0.25);
  // 0.25 + 0.375 = 0.625 s, past the half-second length that the clip told without being loaded.
  driver.Step(0.375, 0.375);
  EXPECT_FALSE(source.IsPlaying()) << "ended at its length";
  EXPECT_EQ(source.OneShotsPlaying(), 0);
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(clip->IsLoaded());
}

// A device gets the clips made ready before their first play: at once when it is there,
// when it opens when it comes later; a clip nobody holds any more is not made.
TEST(DeferredClips, ADeviceMakesThePreparedClipsBeforeTheyPlay) {
  std::string error;
  auto device = engine::OpenAlBackend::Open(engine::OpenAlOptions::Loopback(hh_test::kRate), &error);
  if (!device) GTEST_SKIP() << "OpenAL Soft's loopback device is not available: " << error;
  auto* loopback = device.get();
  int early = 0, gone = 0, late = 0;
  // No driver and no frames here: the clips must be made inside SetBackend and Prepare themselves.
  engine::Scene scene;
  auto& audio = scene.Module<AudioSystem>();
  auto first = CountedTone(early);
  auto dropped = CountedTone(gone);
  audio.Prepare(first);
  // Asked for twice, yet made once and given one buffer.
  audio.Prepare(first);
  audio.Prepare(dropped);
  // Drops the last owner. Prepare must not keep the clip alive, or the device would make its
  // samples for nothing.
  dropped.reset();
  EXPECT_EQ(early, 0) << "no device yet";
  audio.SetBackend(std::move(device));
  EXPECT_EQ(early, 1);
  EXPECT_EQ(gone, 0);
  EXPECT_EQ(loopback->BufferCount(), 1);
  auto second = CountedTone(late);
  audio.Prepare(second);
  EXPECT_EQ(late, 1);
  EXPECT_EQ(loopback->BufferCount(), 2);
  // A nonzero result means a voice was started, and it uses the buffer Prepare filled.
  EXPECT_NE(audio.Start(second, {}, 0), 0u);
  EXPECT_EQ(late, 1) << "made once";
}

}  // namespace
