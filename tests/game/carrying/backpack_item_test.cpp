// Item moves: the frames at which flights arrive and call back, arcs, local space,
// picking and dropping, replaced, stopped, instant and destroyed moves.
#include "game/carrying/backpack_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/quaternion.h"
#include "tests/game/carrying/printers.h"
#include "tests/support/scene_harness.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using haulhold::BackpackItem;
using Lines = std::vector<std::string>;

// A zero scale asks a move to leave the item's scale as it is, so zero cannot serve as a scale to
// shrink to.
constexpr Vector3 kKeepScale{};

struct ItemTest : ::testing::Test {
  Lines log;                // declared first: it outlives the scene and its static events
  hh_test::SceneHarness h;  // 0.125 s frames

  void SetUp() override {
    h.Step();  // frame 0 has run: the frame time a move's first step adds is in place
    BackpackItem::OnPicked->Add([this](BackpackItem* i) { log.push_back("picked " + i->Name()); });
    BackpackItem::OnDropped->Add([this](BackpackItem* i) { log.push_back("dropped " + i->Name()); });
  }
  engine::GameObject& Object(const std::string& name, Vector3 at = {}) {
    engine::GameObject& o = h.scene().CreateObject(name);
    o.transform().SetPosition(at);
    return o;
  }
  BackpackItem& Item(const std::string& name = "item", Vector3 at = {}) {
    return Object(name, at).AddComponent<BackpackItem>();
  }
  // The label is copied into the callback, which may run many frames after this call has returned.
  BackpackItem::Callback Note(const std::string& what) {
    return [this, what](BackpackItem* i) { log.push_back(what + " " + i->Name()); };
  }
};

float AngleTo(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

// With frames of 0.125 s, step 4 brings the elapsed time to 0.5 s, so both flights arrive there.
// The callback comes later: at step 5 when the frames overshoot the time (0.45), but at step 6
// when they hit it exactly (4 x 0.125 = 0.5). Other tests here count their frames from these
// numbers.
TEST_F(ItemTest, FlightsArriveAndCallBackAtTheStepsTheirTimesImply) {
  // Step 1 runs inside the call; each later frame is one more step.
  struct Case {
    float time;
    int arrivalStep;
    int callbackStep;
  };
  for (Case c : {Case{0.5f, 4, 6}, Case{0.45f, 4, 5}}) {
    SCOPED_TRACE(c.time);
    BackpackItem& item = Item();
    const Vector3 target{4, 0, 0};
    // Starts at 1 because the first step has already run when MoveWorld returns. The callback
    // reads this same variable, so the loop below must advance it before it steps the scene.
    int step = 1, arrivedAt = 0, calledAt = 0, calls = 0;
    item.MoveWorld(target, c.time, kKeepScale, false, [&](BackpackItem* i) {
      EXPECT_EQ(i, &item);
      calledAt = step;
      ++calls;
    });
    auto watch = [&] {
      if (!arrivedAt && item.Position() == target) arrivedAt = step;
    };
    // Looks once before any further frame, so an arrival inside the call itself would be noticed.
    watch();
    // Runs on to step 8, past the latest expected callback at 6, so that a second call would be
    // counted.
    for (step = 2; step <= 8; ++step) {
      h.Step();
      watch();
    }
    EXPECT_EQ(arrivedAt, c.arrivalStep);
    EXPECT_EQ(calledAt, c.callbackStep);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(ItemTest, AnArcedFlightPassesTwoUnitsAboveItsLineHalfwayAndEndsUnrotated) {
  BackpackItem& item = Item();
  item.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  item.MoveWorld({4, 0, 0}, 0.5f, kKeepScale, true, nullptr);
  h.Step();  // step 2: half the time
  // Step 2 is 0.25 s of 0.5 s: the line's midpoint is (2, 0, 0) and the arc adds 2 to y. The turn
  // from 90 degrees to none is also half done, at 45.
  EXPECT_EQ(item.Position(), Vector3(2, 2, 0));
  EXPECT_LT(AngleTo(item.transform().Rotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
  h.Step(2);
  EXPECT_EQ(item.Position(), Vector3(4, 0, 0));
  EXPECT_LT(AngleTo(item.transform().Rotation(), Quaternion::identity()), 0.01f);
}

TEST_F(ItemTest, APickedItemFliesInItsParentsSpaceAndFollowsIt) {
  engine::GameObject& holder = Object("holder", {10, 0, 0});
  BackpackItem& item = Item("item", {0, 0, 0});
  item.PickUp(&holder.transform(), {1, 0, 0}, 0.5f, kKeepScale, false, false, nullptr);
  EXPECT_TRUE(item.IsPicked());
  EXPECT_EQ(item.transform().Parent(), &holder.transform());
  EXPECT_EQ(log, (Lines{"picked item"}));
  h.Step();
  // The holder moves in mid-flight. The flight is worked out in local space, so the item still
  // ends at local (1, 0, 0), which is now world 20 + 1 = 21.
  holder.transform().SetPosition({20, 0, 0});
  h.Step(2);
  EXPECT_EQ(item.transform().LocalPosition(), Vector3(1, 0, 0));
  EXPECT_EQ(item.Position(), Vector3(21, 0, 0));
}

TEST_F(ItemTest, PickingAPickedItemNeedsForcePickWhichRunsThePendingCallbackFirst) {
  engine::GameObject& a = Object("a");
  engine::GameObject& b = Object("b", {0, 5, 0});
  BackpackItem& item = Item();
  item.PickUp(&a.transform(), {1, 0, 0}, 0.5f, kKeepScale, false, true, Note("arrived-a"));
  // This pick is refused as a whole: the parent stays, no event is raised and its callback is
  // dropped. The final log shows "arrived-b" once, from the forced pick.
  item.PickUp(&b.transform(), {}, 0.5f, kKeepScale, false, true, Note("arrived-b"));
  EXPECT_EQ(item.transform().Parent(), &a.transform());
  EXPECT_EQ(log, (Lines{"picked item"}));

  item.PickUp(&b.transform(), {}, 0.5f, kKeepScale, true, false, Note("arrived-b"));
  EXPECT_EQ(item.transform().Parent(), &b.transform());
  // The forced pick raises its own event before it runs the callback of the flight it replaces.
  EXPECT_EQ(log, (Lines{"picked item", "picked item", "arrived-a item"}));
  // Five frames after the step inside the call make step 6, where a 0.5 s flight calls back.
  h.Step(5);
  EXPECT_EQ(item.Position(), Vector3(0, 5, 0));
  EXPECT_EQ(log, (Lines{"picked item", "picked item", "arrived-a item", "arrived-b item"}));
}

TEST_F(ItemTest, DroppingInFlightCallsBackAtOnceAndLeavesTheItemDetachedWhereItIs) {
  engine::GameObject& holder = Object("holder", {0, 0, 3});
  BackpackItem& item = Item();
  item.Drop();  // not picked: nothing
  EXPECT_TRUE(log.empty());

  item.PickUp(&holder.transform(), {4, 0, 0}, 0.5f, kKeepScale, false, true, Note("arrived"));
  h.Step();
  // Taken while the item is still a child of the holder. The comparison after the drop shows that
  // detaching keeps the world position, not the local one.
  const Vector3 there = item.Position();
  item.Drop();
  EXPECT_EQ(log, (Lines{"picked item", "arrived item", "dropped item"}));
  EXPECT_FALSE(item.IsPicked());
  EXPECT_EQ(item.transform().Parent(), nullptr);
  EXPECT_EQ(item.Position(), there);
  // Long enough for the flight to have ended, so an unchanged position and log show that it was
  // stopped and not merely detached.
  h.Step(6);
  EXPECT_EQ(item.Position(), there);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(ItemTest, EveryMoveCallsBackOnceWhetherItEndsIsReplacedOrIsStopped) {
  BackpackItem& item = Item();
  item.MoveWorld({4, 0, 0}, 0.5f, kKeepScale, false, Note("first"));
  h.Step();
  item.MoveWorld({0, 4, 0}, 0.5f, kKeepScale, false, Note("second"));
  // The replaced move calls back inside the second MoveWorld, with no frame in between.
  EXPECT_EQ(log, (Lines{"first item"}));
  h.Step(6);
  EXPECT_EQ(item.Position(), Vector3(0, 4, 0));
  EXPECT_EQ(log, (Lines{"first item", "second item"}));

  log.clear();
  item.MoveWorld({0, 0, 0}, 0.5f, kKeepScale, false, Note("stopped"));
  h.Step();
  const Vector3 there = item.Position();
  item.StopMovement();
  // The first stop has used up the callback, so the second finds none to run.
  item.StopMovement();
  h.Step(6);
  EXPECT_EQ(item.Position(), there);
  EXPECT_EQ(log, (Lines{"stopped item"}));

  // An instant move with no flight running keeps its callback until the next stop.
  log.clear();
  item.MoveWorld({1, 1, 1}, 0, kKeepScale, false, Note("instant"));
  h.Step(6);
  EXPECT_TRUE(log.empty());
  item.StopMovement();
  EXPECT_EQ(log, (Lines{"instant item"}));
}

TEST_F(ItemTest, AnInstantMoveJumpsButTheRunningFlightGoesOnFromItsOwnStart) {
  BackpackItem& item = Item();
  item.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  item.MoveWorld({4, 0, 0}, 0.5f, kKeepScale, false, Note("flight"));
  h.Step();
  item.MoveWorld({0, 10, 0}, 0, kKeepScale, false, Note("instant"));
  EXPECT_EQ(item.Position(), Vector3(0, 10, 0));
  EXPECT_EQ(item.transform().Rotation(), Quaternion::identity());
  EXPECT_EQ(log, (Lines{"flight item"}));
  h.Step();  // step 3 of the flight
  // Step 3 is 0.375 / 0.5 = 3/4 of the way from (0, 0, 0) to (4, 0, 0). The jump to (0, 10, 0) is
  // overwritten, since the flight works from the start it stored and not from where the item is
  // now.
  EXPECT_EQ(item.Position(), Vector3(3, 0, 0));
  h.Step();
  EXPECT_EQ(item.Position(), Vector3(4, 0, 0));
  // The flight ends by calling back whatever is pending: now the instant move's callback.
  h.Step(2);
  EXPECT_EQ(log, (Lines{"flight item", "instant item"}));
}

TEST_F(ItemTest, AScaleIsReachedExactlyWithTheTargetAndAZeroScaleKeepsIt) {
  struct Case {
    Vector3 scale;
    Vector3 atStep3;
    Vector3 atStep4;
  };
  // At step 3 the second case is 3/4 of the way from 0.5 to 2: 0.5 + 1.5 x 0.75 = 1.625.
  for (Case c : {Case{kKeepScale, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
                 Case{{2, 2, 2}, {1.625f, 1.625f, 1.625f}, {2, 2, 2}}}) {
    SCOPED_TRACE(c.scale.x);
    BackpackItem& item = Item();
    item.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    item.MoveLocal({4, 0, 0}, 0.5f, c.scale, true, nullptr);
    h.Step(2);
    EXPECT_EQ(item.transform().LocalScale(), c.atStep3);
    h.Step();
    EXPECT_EQ(item.transform().LocalPosition(), Vector3(4, 0, 0));
    EXPECT_EQ(item.transform().LocalScale(), c.atStep4);
  }
}

TEST_F(ItemTest, ADestroyedItemNeverCallsBackAndACallbackMayDestroyItsItem) {
  // Destroyed early in the flight, and in the frame whose step would call back (the 6th).
  for (int stepsBefore : {1, 4}) {
    // A Ref reads as null once its object is destroyed, so it can still be asked afterwards; a
    // plain pointer could not.
    engine::Ref<BackpackItem> gone = &Item("gone");
    gone->MoveWorld({4, 0, 0}, 0.5f, kKeepScale, true, Note("never"));
    // One frame leaves the flight at step 2; four leave it at step 5, with the callback due in the
    // very next frame.
    h.Step(stepsBefore);
    gone->DestroyItem();
    h.Step(6);
    EXPECT_EQ(gone.Get(), nullptr);
  }

  // As paying does: the arrival pays and destroys the item, inside the flight's last step.
  engine::Ref<BackpackItem> paid = &Item("paid");
  paid->MoveWorld({4, 0, 0}, 0.5f, kKeepScale, true, [this](BackpackItem* i) {
    log.push_back("paid");
    i->DestroyItem();
  });
  h.Step(6);
  EXPECT_EQ(paid.Get(), nullptr);
  // The whole log is compared, so this also proves that neither "never" callback ran.
  EXPECT_EQ(log, (Lines{"paid"}));
}

}  // namespace
