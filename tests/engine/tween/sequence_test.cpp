// Sequences as timelines: where elements sit, when they run, loops and kills.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

using engine::Ease;
using engine::Sequence;
using ::testing::FloatNear;
using ::testing::Pointwise;

TEST_F(TweenTest, IntervalCallbackAndTweenRunInOrderWithTheOvershootCarried) {
  // Positions after each frame: 0.125, 0.25, 0.375 (passes the callback at 0.3), 0.5,
  // 0.625 (passes the tween's end at 0.55).
  tweens.CreateSequence()
      .AppendInterval(0.3f)
      .AppendCallback(Noting("callback"))
      .Append(Value(1, 0.25f).SetEase(Ease::Linear).OnComplete(Noting("tween-complete")))
      .OnComplete(Noting("sequence-complete"));
  EXPECT_THAT(Run(6), Pointwise(FloatNear(1e-5f), Values{0, 0, 0.3f, 0.8f, 1, 1}));
  EXPECT_EQ(log, (Lines{"callback@3", "tween-complete@5", "sequence-complete@5"}));
}

TEST_F(TweenTest, JoinStartsWithThePreviousElementAndAppendAfterEverything) {
  float joined = 0, after = 0;
  auto tweenOf = [this](float& v, float end, float duration) {
    return tweens.To<float>(nullptr, [&v] { return v; }, [&v](float x) { v = x; }, end, duration)
        .SetEase(Ease::Linear);
  };
  Sequence s = tweens.CreateSequence()
                   .Append(Value(1, 0.25f).SetEase(Ease::Linear))
                   .Join(tweenOf(joined, 1, 0.5f))
                   .Append(tweenOf(after, 1, 0.25f));
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  driver.Step();
  EXPECT_EQ(value, 0.5f);
  EXPECT_EQ(joined, 0.25f);
  Run(3);  // position 0.5: the joined one has just ended, the appended one begins
  EXPECT_EQ(joined, 1);
  EXPECT_EQ(after, 0);
  Run(2);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(s.IsActive());

  // After an interval, a joined tween starts with the interval.
  EXPECT_FLOAT_EQ(tweens.CreateSequence().AppendInterval(1).Join(tweenOf(joined, 0, 0.5f)).Duration(), 1);
  // A tween's own delay counts inside its place.
  EXPECT_FLOAT_EQ(tweens.CreateSequence().Append(tweenOf(after, 0, 0.5f).SetDelay(0.25f)).Duration(), 0.75f);
}

TEST_F(TweenTest, LoopedSequencesRepeatTheirCallbacksWithTheOvershootCarriedIntoTheNextPlay) {
  // Plays end at 0.3, 0.6 and 0.9 s: frames 3, 5 and 8 at 0.125 s a frame.
  tweens.CreateSequence().AppendInterval(0.3f).AppendCallback(Noting("tick")).SetLoops(3).OnComplete(
      Noting("done"));
  Run(10);
  EXPECT_EQ(log, (Lines{"tick@3", "tick@5", "tick@8", "done@8"}));

  // Restarting: each play of a tween runs again from the start it read first (a frame
  // that ends exactly on a play's end shows the next play's beginning).
  log.clear();
  value = 0;
  Sequence endless = tweens.CreateSequence().Append(Value(1, 0.25f).SetEase(Ease::Linear)).SetLoops(-1);
  EXPECT_THAT(Run(5), Pointwise(FloatNear(1e-6f), Values{0.5f, 0, 0.5f, 0, 0.5f}));
  EXPECT_TRUE(endless.IsPlaying());
}

TEST_F(TweenTest, ASequenceCallbackMayKillItsOwnSequence) {
  Sequence s;
  s = tweens.CreateSequence()
          .AppendCallback([&] {
            Note("first");
            s.Kill();
          })
          .AppendCallback(Noting("second"))
          .AppendInterval(0.5f)
          .AppendCallback(Noting("third"))
          .OnComplete(Noting("complete"));
  Run(6);
  EXPECT_EQ(log, (Lines{"first@1"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillingASequenceWithCompletionPlaysTheRestOfItsPlayAtOnce) {
  Sequence s = tweens.CreateSequence()
                   .AppendCallback(Noting("first"))
                   .AppendInterval(0.5f)
                   .AppendCallback([&] {
                     Note("second");
                     tweens.Kill("seq", true);  // from inside, during the completion itself
                   })
                   .Append(Value(3, 1).OnComplete(Noting("tween")))
                   .AppendCallback(Noting("third"))
                   .SetId("seq")
                   .SetLoops(3)
                   .OnComplete(Noting("complete"));
  driver.Step();
  EXPECT_EQ(tweens.Kill("seq", true), 1);
  EXPECT_EQ(log, (Lines{"first@1", "second@1", "tween@1", "third@1", "complete@1"}));
  EXPECT_EQ(value, 3);
  Run(10);
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(TweenTest, ASequenceWaitsOutItsDelayOnceAndRunsOnRealTimeWhenAskedTo) {
  scene.time().timeScale = 0;
  tweens.CreateSequence()
      .AppendCallback(Noting("tick"))
      .AppendInterval(0.25f)
      .SetDelay(0.25f)
      .SetLoops(2)
      .SetRealTime()
      .OnComplete(Noting("done"));
  Run(6);
  EXPECT_EQ(log, (Lines{"tick@2", "tick@4", "done@6"}));
}

TEST_F(TweenTest, SequencesRefuseChangesOnceTheyHaveStarted) {
  engine::LogCapture capture;
  Sequence s = tweens.CreateSequence().AppendInterval(1);
  driver.Step();
  s.AppendCallback(Noting("late"));
  EXPECT_EQ(capture.Count("Cannot add to a sequence that has already started.", engine::LogLevel::Error), 1);

  engine::Tween running = Value(1, 1);
  driver.Step();
  tweens.CreateSequence().Append(running);
  EXPECT_EQ(capture.Count("Cannot add a tween to a sequence", engine::LogLevel::Error), 1);
  EXPECT_TRUE(running.IsActive());  // still running on its own
  Run(10);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace tween_test
