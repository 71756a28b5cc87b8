// Value tweens: when they move, how they end, loops, delays, clocks, kills and targets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/tween/tweens.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

using engine::Ease;
using engine::Tween;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Drives tweens of the fixture's value in frames of 0.125 s and compares what Run saw after each
// frame with numbers worked out by hand. Callbacks write lines such as "complete@4" to the shared
// log, so a test can tell both that something ran and on which frame. The kill tests run once for
// each way of naming a tween: by id, by target and by handle. The later tests cover callbacks that
// kill or create tweens while the tweens are being advanced, objects that go away, and exceptions.
TEST_F(TweenTest, MovesFromTheValueItFindsToTheEndAndCompletesOnTheFrameItGetsThere) {
  value = 2;
  // Each frame is 0.125 / 0.5 = a quarter of the way from 2 to 4, so the value grows by 0.5 a
  // frame and arrives on frame 4. The fifth frame shows that it then stays put.
  Value(4, 0.5f).SetEase(Ease::Linear).OnComplete(Noting("complete"));
  EXPECT_THAT(Run(5), Pointwise(FloatNear(1e-6f), Values{2.5f, 3, 3.5f, 4, 4}));
  EXPECT_EQ(log, (Lines{"complete@4"}));
}

TEST_F(TweenTest, TheDefaultEasingIsOutQuad) {
  Value(1, 0.25f);
  // Halfway through, the curve gives 1 - (1 - 0.5)^2 = 0.75, where a linear tween would give 0.5.
  EXPECT_THAT(Run(1), Pointwise(FloatNear(1e-6f), Values{0.75f}));
}

TEST_F(TweenTest, FirstAdvanceIsTheNextTweenPhaseAfterCreation) {
  // The tweens made here write a line whenever their setter runs. They last 10 s, so they are
  // still running when the test ends.
  auto make = [this](std::string name) {
    return [this, name] {
      tweens.To<float>(nullptr, [] { return 0.0f; }, [this, name](float) { Note(name); }, 1, 10);
    };
  };
  hooks.onUpdate = make("from-update");
  hooks.onLateUpdate = make("from-late-update");
  // This tween ends on frame 1, so its completion creates a tween while the tween phase is under
  // way. That one must wait for frame 2, like the one made in LateUpdate, while the one made in
  // Update still moves on frame 1.
  Value(1, 0.125f).OnComplete(make("from-callback"));
  driver.Step();
  EXPECT_EQ(log, (Lines{"from-update@1"}));
  log.clear();
  driver.Step();
  EXPECT_THAT(log, ::testing::UnorderedElementsAre("from-update@2", "from-late-update@2", "from-callback@2"));
}

TEST_F(TweenTest, LoopsRestartFromTheStartValueAndCarryTheOvershoot) {
  Value(1, 0.25f).SetEase(Ease::Linear).SetLoops(3).OnComplete(Noting("complete"));
  // A play takes two frames. A frame that lands exactly on the end of a play shows the start of
  // the next one, 0, and the last play alone shows its end, 1.
  EXPECT_THAT(Run(7), Pointwise(FloatNear(1e-6f), Values{0.5f, 0, 0.5f, 0, 0.5f, 1, 1}));
  EXPECT_EQ(log, (Lines{"complete@6"}));

  // 0.3 s plays in 0.125 s frames: each frame's leftover counts in the next play.
  log.clear();
  value = 0;
  // The end equals the duration, so the value reads as seconds into the current play: frame 3 is
  // at 0.375 s, which is 0.075 s into the second play, and frame 5 at 0.625 s is 0.025 s into the
  // third.
  Value(0.3f, 0.3f).SetEase(Ease::Linear).SetLoops(-1);
  EXPECT_THAT(Run(6), Pointwise(FloatNear(1e-5f), Values{0.125f, 0.25f, 0.075f, 0.2f, 0.025f, 0.15f}));
  EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(TweenTest, DelayPassesFirstAndTheStartValueIsReadWhenItBegins) {
  Value(10, 0.25f).SetEase(Ease::Linear).SetDelay(0.25f);
  driver.Step();
  value = 6;  // changed during the delay: this is where it starts from
  // The frame that ends the delay begins the tween with nothing left over.
  EXPECT_THAT(Run(3), Pointwise(FloatNear(1e-6f), Values{6, 8, 10}));
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
  scene.time().timeScale = 0;
  float game = 0;
  // The same tween on the scaled clock serves as the control: with a time scale of 0 it must not
  // move at all.
  tweens.To<float>(nullptr, [&] { return game; }, [&](float v) { game = v; }, 1, 0.25f);
  Value(1, 0.25f).SetRealTime().OnComplete(Noting("real"));
  Run(2);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(log, (Lines{"real@2"}));
}

TEST_F(TweenTest, HandlesReadInactiveOnceCompletedAndPausedTweensHoldStill) {
  Tween t = Value(1, 0.5f).SetEase(Ease::Linear);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsPlaying());
  driver.Step();
  t.Pause();
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_THAT(Run(2), Pointwise(FloatNear(1e-6f), Values{0.25f, 0.25f}));
  t.Play();
  // One of the four frames was spent before the pause, and the paused frames do not count, so
  // exactly three are left.
  Run(3);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

// ---------------------------------------------------------------- killing

enum class KillBy { Id, Target, Handle };

// Runs each kill test in three ways. A tween handed to Kill needs both the id "fade" and the test
// object as its target, and must be the only one with them, or the counts of 1 fail.
struct KillTest : TweenTest, ::testing::WithParamInterface<KillBy> {
  // Kills `t` (id "fade", target the test object) the way the case says.
  void Kill(Tween& t, bool complete) {
    switch (GetParam()) {
      case KillBy::Id:
        EXPECT_EQ(tweens.Kill("fade", complete), 1);
        break;
      case KillBy::Target:
        EXPECT_EQ(tweens.Kill(&object, complete), 1);
        break;
      case KillBy::Handle:
        t.Kill(complete);
        break;
    }
  }
};

TEST_P(KillTest, KillingStopsWhereItIsWithoutTheCompletionCallback) {
  Tween t = Value(1, 0.5f).SetEase(Ease::Linear).SetId("fade").OnComplete(Noting("complete"));
  driver.Step();
  Kill(t, false);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(tweens.IsTweening("fade"));
  EXPECT_THAT(Run(4), Pointwise(FloatNear(1e-6f), Values{0.25f, 0.25f, 0.25f, 0.25f}));
  EXPECT_TRUE(log.empty());
}

TEST_P(KillTest, KillingWithCompletionSetsTheEndAndRunsTheCompletionOnce) {
  Tween t = Value(1, 0.5f).SetId("fade").OnComplete(Noting("complete"));
  // No frame has run since the fixture's SetUp, which is why the completion is logged at frame 0.
  // Nothing has been eased yet either, so the value jumps straight to its end.
  Kill(t, true);  // before it ever moved
  EXPECT_EQ(value, 1);
  EXPECT_EQ(log, (Lines{"complete@0"}));
  Run(4);
  EXPECT_EQ(log.size(), 1u);
}

TEST_P(KillTest, ASequenceHoldingTheTweenDiesWithIt) {
  Tween inner = Value(1, 0.5f).SetId("fade");
  engine::Sequence s = tweens.CreateSequence().Append(inner).AppendCallback(Noting("after"));
  // When killing by id or target, the expected count is still 1: the sequence dies too but is not
  // counted.
  Kill(inner, false);
  EXPECT_FALSE(s.IsActive());
  Run(6);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(value, 0);
}

// The names are indexed by the enum's value, so they must stay in the order of KillBy. They become
// part of the test names, where googletest takes letters, digits and underscores.
std::string KillName(const ::testing::TestParamInfo<KillBy>& info) {
  static const char* const names[] = {"ById", "ByTarget", "ByHandle"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, KillTest, ::testing::Values(KillBy::Id, KillBy::Target, KillBy::Handle), KillName);

TEST_F(TweenTest, KeysOfDifferentKindsNeverMatch) {
  // This tween can be found in two ways: by the number set as its id, and by the object that Value
  // gives it as its target. The same number written as text is a different key.
  Value(1, 1).SetId(object.GetInstanceID());
  EXPECT_EQ(tweens.Kill(std::to_string(object.GetInstanceID())), 0);
  EXPECT_EQ(tweens.Kill(&hooks), 0);  // a component is not its object
  EXPECT_EQ(tweens.Kill(engine::TweenId()), 0);
  EXPECT_TRUE(tweens.IsTweening(object.GetInstanceID()));
  EXPECT_TRUE(tweens.IsTweening(object.transform()));  // a transform stands for its object
  EXPECT_EQ(tweens.Kill(object.GetInstanceID()), 1);
}

// It waits for a frame so that it is still running when its handle is used. Using one coroutine
// throughout also keeps the memory blocks alike, which gives the allocator a chance to hand out an
// old one again.
engine::Routine WaitAFrame() { co_await engine::NextFrame(); }

// A routine's handle keys its tweens; a later routine that the allocator places where an
// ended one lived is another key.
TEST_F(TweenTest, ARoutineHandleKeysOnlyItsOwnRoutinesTweens) {
  const void* oldAddress = nullptr;
  {
    engine::RoutineHandle old = hooks.StartRoutine(WaitAFrame());
    oldAddress = old.Identity();
    Value(1, 1).SetId(old);
    hooks.StopRoutine(old);
  }
  driver.Step();  // the ended routine is let go
  // The handles are kept and no frame is run inside the loop, so the addresses already tried stay
  // taken and each new routine has to land somewhere else.
  std::vector<engine::RoutineHandle> fresh;
  for (int i = 0; i < 64 && (fresh.empty() || fresh.back().Identity() != oldAddress); ++i)
    fresh.push_back(hooks.StartRoutine(WaitAFrame()));
  if (fresh.back().Identity() != oldAddress) GTEST_SKIP() << "this allocator never reuses the routine's memory";
  const engine::RoutineHandle& reused = fresh.back();

  EXPECT_FALSE(tweens.IsTweening(reused));
  EXPECT_EQ(tweens.Kill(reused), 0);
  float other = 0;
  tweens.To<float>(nullptr, [&] { return other; }, [&](float v) { other = v; }, 1, 1).SetId(reused);
  // Both tweens now have ids made from the same address, yet only the one made with the new handle
  // may be killed.
  EXPECT_EQ(tweens.Kill(reused), 1);
  EXPECT_EQ(tweens.ActiveCount(), 1) << "the old routine's tween lives on";
}

TEST_F(TweenTest, ACallbackMayKillItsOwnTween) {
  // The handle is declared first because the callback captures it by reference. The callback first
  // runs in a later frame, when the assignment below has been made.
  Tween t;
  int updates = 0;
  t = Value(1, 1).OnUpdate([&] {
                   ++updates;
                   t.Kill();
                 })
          .OnComplete(Noting("complete"));
  Run(3);
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(log.empty());

  // Completing itself from its update: the completion runs once, at once.
  Tween u;
  u = Value(5, 1).SetId("self").OnUpdate([&] { tweens.Kill("self", true); }).OnComplete(Noting("complete"));
  // Three frames have passed above, so the first update is on frame 4. The value reaches 5 there
  // although the tween is meant to last 1 s.
  Run(3);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(log, (Lines{"complete@4"}));
  EXPECT_FALSE(u.IsActive());
}

TEST_F(TweenTest, ACompletionCallbackMayStartANewTweenWithTheSameId) {
  Value(1, 0.125f).SetId("chain").OnComplete([&] {
    // It starts from the 1 that the first tween left and moves on the next frame: halfway from 1
    // to 3 is 2, then 3.
    Value(3, 0.25f).SetEase(Ease::Linear).SetId("chain");
    EXPECT_TRUE(tweens.IsTweening("chain"));
  });
  EXPECT_THAT(Run(3), Pointwise(FloatNear(1e-6f), Values{1, 2, 3}));
}

TEST_F(TweenTest, ATweenDiesWithItsTargetOrItsIdObjectButNotWithDeactivation) {
  engine::GameObject& other = scene.CreateObject("other");
  Tween first = Value(1, 0.5f).SetEase(Ease::Linear).OnComplete(Noting("complete"));
  object.SetActive(false);
  EXPECT_THAT(Run(1), Pointwise(FloatNear(1e-6f), Values{0.25f}));
  float second = 0;
  // This tween has no target. The object given as its id is enough to tie its life to that object.
  tweens.To<float>(nullptr, [&] { return second; }, [&](float v) { second = v; }, 1, 0.5f).SetId(&other);
  Tween paused = Value(1, 1);
  paused.Pause();
  scene.Destroy(object);
  scene.Destroy(other);
  driver.Step();  // both are gone at the end of this frame
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(paused.IsActive());
  Run(4);
  // The frame of the destruction still counts: two frames of a quarter each make 0.5. After that
  // the value stands still, although the four further frames would have been enough to finish.
  EXPECT_EQ(value, 0.5f);
  EXPECT_LT(second, 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, ExceptionsAreLoggedWhereTheyHappenAndTheFrameGoesOn) {
  engine::LogCapture capture;
  Value(1, 0.25f).OnUpdate([] { throw std::runtime_error("bad update"); }).OnComplete(Noting("complete"));
  float other = 0;
  tweens.To<float>(
      nullptr, [] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1, 0.25f)
      .OnComplete(Noting("never"));
  tweens.To<float>(nullptr, [&] { return other; }, [&](float v) { other = v; }, 1, 0.25f);
  // The third frame is past the end of all three tweens and would show an error logged once too
  // often. The healthy tween comes after the failing ones, so it also shows that they do not stop
  // the rest.
  Run(3);
  EXPECT_EQ(capture.Count("Exception in a tween's update callback"), 2);  // the tween goes on
  EXPECT_EQ(capture.Count("Exception in a tween's value"), 1);           // this one cannot
  EXPECT_EQ(log, (Lines{"complete@2"}));
  EXPECT_EQ(other, 1);
}

}  // namespace
}  // namespace tween_test
