// Routines: when steps run, what stopping leaves behind, and how they end with
// their owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/headless/driver.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;

// 0.125 is exact in binary, so frame times add up without rounding: four frames are exactly 0.5 s,
// and the tests can name the frame in which a wait ends.
engine::headless::DriverConfig EighthSecondFrames() {
  engine::headless::DriverConfig c;
  c.deltaTime = 0.125;
  return c;
}

class Runner : public Component {
 public:
  std::vector<std::string> log;
  RoutineHandle self;
  bool flag = false;

  // Each entry carries the frame it was written in, such as "frame0@0", so one list shows both the
  // order and the timing of steps.
  void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(time().frameCount)); }

  // Writes a line before each wait, so "end" comes one frame after the last numbered line: with 2
  // steps started in frame 0, that is frame 2.
  Routine EveryFrame(int steps) {
    for (int i = 0; i < steps; ++i) {
      Note("frame" + std::to_string(i));
      co_await NextFrame();
    }
    Note("end");
  }
  Routine Timed(double seconds) {
    Note("before");
    co_await WaitForSeconds(seconds);
    Note("after");
  }
  Routine Realtime(double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    Note("real");
  }
  Routine Instant() {
    Note("instant");
    co_return;
  }
  // Stops itself in the middle of a step: the step runs on to its next wait.
  Routine StopsItself() {
    Note("a");
    co_await NextFrame();
    // The handle is only assigned once StartRoutine has returned, and the first step runs inside
    // that call. The wait above makes sure self is set by the time it is used here.
    StopRoutine(self);
    Note("b-after-stop");
    co_await NextFrame();
    Note("never");
  }
  // Deactivates its own object, as a closing window does.
  Routine DeactivatesOwner() {
    Note("a");
    co_await NextFrame();
    gameObject().SetActive(false);
    Note("b-after-deactivate");
    co_await NextFrame();
    Note("never");
  }
  // WaitUntil takes a pointer to a member function, so the plain field needs this wrapper.
  bool Flag() { return flag; }
  Routine Until() {
    co_await engine::WaitUntil<Runner>(this, &Runner::Flag);
    Note("until");
  }
  Routine Throws() {
    // Waiting first moves the throw out of StartRoutine and into a step run by the driver.
    co_await NextFrame();
    throw std::logic_error("bad step");
  }
};

// Members are initialised in the order written: the driver owns the scene, the scene creates the
// object, and the object holds the runner. Reordering them would use one before it exists.
struct RoutineTest : ::testing::Test {
  engine::headless::Driver driver{EighthSecondFrames()};
  GameObject& object = driver.scene().CreateObject("runner");
  Runner& runner = object.AddComponent<Runner>();
  void SetUp() override { driver.Step(); }  // frame 0 done; the next step is frame 1
};

using Lines = std::vector<std::string>;

TEST_F(RoutineTest, FirstStepRunsInsideStartAndARoutineThatEndsThereIsAlreadyOver) {
  RoutineHandle h = runner.StartRoutine(runner.Instant());
  EXPECT_EQ(runner.log, (Lines{"instant@0"}));
  // A handle converts to true only while its routine is still running.
  EXPECT_FALSE(h);
  RoutineHandle e = runner.StartRoutine(runner.EveryFrame(1));
  EXPECT_EQ(runner.log.back(), "frame0@0");
  EXPECT_TRUE(e);
}

TEST_F(RoutineTest, WaitsResumeInTheFramesTheirTimesImply) {
  runner.StartRoutine(runner.EveryFrame(2));
  runner.StartRoutine(runner.Timed(0.5));   // 4 frames of 0.125 s
  runner.StartRoutine(runner.Timed(0.45));  // also 4: at least 0.45 s must have passed
  runner.StartRoutine(runner.Timed(0.0));   // even no time waits for a later frame
  // Runs frames 1 to 5. The 0.45 s wait has seen 0.375 s after three frames and 0.5 s after four,
  // so it ends in frame 4 together with the 0.5 s one.
  driver.RunFrames(5);
  // Routines due in the same frame resume in the order they were started: "frame1" comes before
  // "after" in frame 1.
  EXPECT_EQ(runner.log, (Lines{"frame0@0", "before@0", "before@0", "before@0", "frame1@1", "after@1", "end@2",
                               "after@4", "after@4"}));
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScale) {
  // With game time standing still, the timed routine never gets past its wait, while 0.25 s of
  // real time is over after two frames.
  driver.scene().time().timeScale = 0;
  runner.StartRoutine(runner.Realtime(0.25));
  runner.StartRoutine(runner.Timed(0.25));
  driver.RunFrames(3);
  EXPECT_EQ(runner.log, (Lines{"before@0", "real@2"}));
}

TEST_F(RoutineTest, StoppingThroughTheHandleEndsItWhereItIs) {
  RoutineHandle h = runner.StartRoutine(runner.EveryFrame(10));
  driver.Step();
  runner.StopRoutine(h);
  EXPECT_FALSE(h);
  driver.RunFrames(3);
  // Neither "frame2" nor "end" appears: a stopped routine is not resumed to finish its body.
  EXPECT_EQ(runner.log, (Lines{"frame0@0", "frame1@1"}));
  EXPECT_EQ(driver.scene().routines().RunningCount(), 0);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfRunsToItsNextWaitAndEnds) {
  // The first step has already run when self is assigned; the routine reads it in frame 1.
  runner.self = runner.StartRoutine(runner.StopsItself());
  driver.RunFrames(3);
  EXPECT_EQ(runner.log, (Lines{"a@0", "b-after-stop@1"}));
  EXPECT_FALSE(runner.self);
}

TEST_F(RoutineTest, DeactivatingTheOwnerFromInsideTheRoutineEndsIt) {
  runner.StartRoutine(runner.DeactivatesOwner());
  driver.RunFrames(2);
  // Activating the object again must not bring the ended routine back, which the two extra frames
  // would reveal.
  object.SetActive(true);
  driver.RunFrames(2);
  EXPECT_EQ(runner.log, (Lines{"a@0", "b-after-deactivate@1"}));
}

TEST_F(RoutineTest, DeactivatingAnAncestorEndsRoutinesButDisablingTheComponentDoesNot) {
  GameObject& parent = driver.scene().CreateObject("parent");
  object.transform().SetParent(&parent.transform());
  RoutineHandle a = runner.StartRoutine(runner.EveryFrame(10));
  runner.SetEnabled(false);
  driver.Step();
  EXPECT_TRUE(a) << "a disabled component's routines go on";
  // The routine ends at once through the parent, without waiting for another frame.
  parent.SetActive(false);
  EXPECT_FALSE(a);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAtTheEndOfTheFrame) {
  RoutineHandle a = runner.StartRoutine(runner.EveryFrame(10));
  driver.scene().Destroy(object);
  // Destroy only marks the object; the routine lives on until the step below finishes the frame.
  EXPECT_TRUE(a);
  driver.Step();
  EXPECT_FALSE(a);
  EXPECT_EQ(driver.scene().routines().RunningCount(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothingAndWarns) {
  engine::LogCapture log;
  object.SetActive(false);
  RoutineHandle h = runner.StartRoutine(runner.EveryFrame(3));
  EXPECT_FALSE(h);
  // Calling EveryFrame only creates the routine. Its body has not begun, so a refused start leaves
  // no line behind.
  EXPECT_TRUE(runner.log.empty());
  EXPECT_EQ(log.Count("couldn't be started because the game object 'runner' is inactive", engine::LogLevel::Warning),
            1);
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstLaterFrameTheConditionHolds) {
  runner.flag = true;
  runner.StartRoutine(runner.Until());
  EXPECT_TRUE(runner.log.empty()) << "the condition is first tested in a later frame";
  // The condition held at the start but is false in frames 1 and 2, so only frame 3 can let the
  // routine go on.
  runner.flag = false;
  driver.RunFrames(2);
  runner.flag = true;
  driver.Step();
  EXPECT_EQ(runner.log, (Lines{"until@3"}));
}

TEST_F(RoutineTest, AnExceptionInAStepIsLoggedAndEndsThatRoutineOnly) {
  engine::LogCapture log;
  RoutineHandle bad = runner.StartRoutine(runner.Throws());
  RoutineHandle good = runner.StartRoutine(runner.EveryFrame(5));
  driver.Step();
  EXPECT_FALSE(bad);
  // The other routine was started later and resumes in the same frame, so the exception must not
  // cut that frame's remaining steps short.
  EXPECT_TRUE(good);
  EXPECT_EQ(log.Count("Exception in a routine step of", engine::LogLevel::Error), 1);
  EXPECT_EQ(log.Count("std::logic_error: bad step"), 1);
}

TEST_F(RoutineTest, StopAllRoutinesEndsOnlyItsOwnersRoutines) {
  Runner& sibling = object.AddComponent<Runner>();
  Runner& elsewhere = driver.scene().CreateObject("other").AddComponent<Runner>();
  RoutineHandle a = runner.StartRoutine(runner.EveryFrame(10));
  RoutineHandle b = runner.StartRoutine(runner.Timed(5));
  RoutineHandle c = sibling.StartRoutine(sibling.EveryFrame(10));
  RoutineHandle d = elsewhere.StartRoutine(elsewhere.EveryFrame(10));
  runner.StopAllRoutines();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(c) << "another component on the same object";
  EXPECT_TRUE(d);
  driver.Step();
  EXPECT_EQ(runner.log, (Lines{"frame0@0", "before@0"}));
  EXPECT_EQ(sibling.log, (Lines{"frame0@0", "frame1@1"}));
  // What remains is one routine on the sibling and one on the other object.
  EXPECT_EQ(driver.scene().routines().RunningCount(), 2);
  runner.StopAllRoutines();  // none left: nothing happens
  EXPECT_EQ(driver.scene().routines().RunningCount(), 2);
}

TEST_F(RoutineTest, HandlesCompareByRoutine) {
  RoutineHandle a = runner.StartRoutine(runner.EveryFrame(3));
  RoutineHandle b = runner.StartRoutine(runner.EveryFrame(3));
  // A copied handle refers to the same routine, whereas two routines made by the same call stay
  // distinct.
  RoutineHandle a2 = a;
  EXPECT_TRUE(a == a2);
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(RoutineHandle());
}

}  // namespace
