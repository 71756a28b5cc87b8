// The pointer flags: press, hold and release on the scene or the interface, touch and
// mouse merged, swipes once per press, blockers and the event system switch.
#include "input/input_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "input_scene.h"

namespace {

using namespace inputtest;

// The reference `h` is bound to a member of `s`, so `s` has to stay declared first. Each test gets
// a fresh fixture, hence no flags or blockers carry over from one test to another.
struct InputControllerTest : ::testing::Test {
  InputScene s;
  hh_test::SceneHarness& h = s.h;
};

TEST_F(InputControllerTest, APressRunsDownHeldUpForTouchAndMouseOnTheSceneAndOnTheInterface) {
  struct Case {
    const char* name;
    bool mouse;
    Vector2 at;
    const char* down;
    const char* held;
    const char* up;
  };
  const Case cases[] = {
      {"touch on the scene", false, InputScene::kOnScene, "PointerDown PointerDownOnScene",
       "PointerHeld PointerHeldOnScene TouchHeld TouchHeldOnScene", "PointerUp PointerUpOnScene"},
      {"touch on the button", false, InputScene::kOnButton, "PointerDown PointerDownOnUI",
       "PointerHeld PointerHeldOnUI TouchHeld TouchHeldOnUI", "PointerUp PointerUpOnUI"},
      {"mouse on the scene", true, InputScene::kOnScene, "PointerDown PointerDownOnScene",
       "PointerHeld PointerHeldOnScene MouseHeld MouseHeldOnScene", "PointerUp PointerUpOnScene"},
      {"mouse on the button", true, InputScene::kOnButton, "PointerDown PointerDownOnUI",
       "PointerHeld PointerHeldOnUI MouseHeld MouseHeldOnUI", "PointerUp PointerUpOnUI"},
  };
  // One frame runs before the first press because the event system is off until then.
  h.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.mouse ? h.MouseDown(c.at) : h.TouchDown(c.at);
    h.Step();
    EXPECT_EQ(s.Flags(), c.down);
    // Looking after the second frame shows that the held flags last as long as the press, while
    // the down flags are gone after their single frame.
    h.Step(2);
    EXPECT_EQ(s.Flags(), c.held);
    c.mouse ? h.MouseUp(c.at) : h.TouchUp(c.at);
    h.Step();
    EXPECT_EQ(s.Flags(), c.up);
    h.Step();
    EXPECT_EQ(s.Flags(), "");
  }
}

// In the frame of the cancel the touch still reads as held, and the next frame has no flags. Code
// that waits for PointerUp gets none for such a touch.
TEST_F(InputControllerTest, ACancelledTouchIsHeldAndNeverReleased) {
  h.TouchDown(InputScene::kOnScene);
  h.Step(2);
  h.input().TouchCancel(0);
  h.Step();
  EXPECT_EQ(s.Flags(), "PointerHeld PointerHeldOnScene TouchHeld TouchHeldOnScene");
  h.Step();
  EXPECT_EQ(s.Flags(), "") << "the finger is gone without a release";
}

TEST_F(InputControllerTest, APressOnAButtonReleasedOnTheSceneIsDownOnTheInterfaceAndUpOnTheScene) {
  h.TouchDown(InputScene::kOnButton);
  h.Step();
  EXPECT_EQ(s.Flags(), "PointerDown PointerDownOnUI");
  // The jump from the button to the scene happens in one frame and is long enough to count as a
  // swipe too. Held and swipe flags follow the current position, so the interface flags of the
  // press do not continue.
  h.TouchMove(InputScene::kOnScene);
  h.Step();
  EXPECT_EQ(s.Flags(), "PointerHeld PointerHeldOnScene TouchHeld TouchHeldOnScene Swipe SwipeOnScene")
      << "held where the finger is now";
  h.TouchUp(InputScene::kOnScene);
  h.Step();
  EXPECT_EQ(s.Flags(), "PointerUp PointerUpOnScene");
  EXPECT_EQ(s.buttonClicks->count, 0);
}

TEST_F(InputControllerTest, OnlyTheFirstTouchCountsAndTheMouseIsIgnoredWhileATouchExists) {
  // The mouse button stays down for the whole test. It is hidden by the touches and shows up again
  // once both fingers are gone.
  h.MouseDown(InputScene::kOnButton);
  h.TouchDown(InputScene::kOnScene);
  h.Step();
  EXPECT_EQ(s.Flags(), "PointerDown PointerDownOnScene");
  EXPECT_EQ(s.controller->PointerPosition(), Vector3(InputScene::kOnScene));

  h.TouchDown(InputScene::kOnBox, 1);  // a second finger goes down: no new press
  h.Step();
  EXPECT_EQ(s.Flags(), "PointerHeld PointerHeldOnScene TouchHeld TouchHeldOnScene");

  h.TouchUp(InputScene::kOnScene);
  h.Step();
  EXPECT_EQ(s.Flags(), "PointerUp PointerUpOnScene");
  // The second finger takes over as held without a down flag of its own, so a held state can
  // change from the scene to the interface with no press in between.
  h.Step();
  EXPECT_EQ(s.Flags(), "PointerHeld PointerHeldOnUI TouchHeld TouchHeldOnUI")
      << "the second finger is the first touch now, held where it is";
  EXPECT_EQ(s.controller->PointerPosition(), Vector3(InputScene::kOnBox));

  h.TouchUp(InputScene::kOnBox, 1);
  h.Step(2);
  EXPECT_EQ(s.Flags(), "PointerHeld PointerHeldOnUI MouseHeld MouseHeldOnUI") << "the mouse is back";
  EXPECT_EQ(s.controller->PointerPosition(), Vector3(InputScene::kOnButton));
}

TEST_F(InputControllerTest, ASwipeIsAMoveOfMoreThanTheSensitivityInOneFrameOncePerPress) {
  struct Case {
    const char* name;
    bool mouse;
    Vector2 start;
    std::vector<float> moves;  // x movement in each frame after the press; NAN: release and press again
    const char* swipes;        // per move: 'S' swipe on the scene, 'U' on the interface, '.' none
  };
  // NAN can never be a real movement, and it does not compare equal to itself, so the loop below
  // has to recognise it with std::isnan.
  const float again = NAN;
  const Case cases[] = {
      {"slow drag", false, InputScene::kOnScene, {10, 10, 10, 10, -10}, "....."},
      {"fast drag", false, InputScene::kOnScene, {4, 11, 30, 0}, ".S.."},
      {"second stroke in the same press", false, InputScene::kOnScene, {20, 0, 0, -25, 25}, "S...."},
      {"the release re-arms it", false, InputScene::kOnScene, {20, again, 20}, "S.S"},
      {"on the interface", false, {150, 150}, {12}, "U"},
      {"with the mouse", true, InputScene::kOnScene, {5, -15, 15}, ".S."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vector2 at = c.start;
    c.mouse ? h.MouseDown(at) : h.TouchDown(at);
    h.Step();
    EXPECT_FALSE(s.controller->GetSwipe()) << "not in the press frame";
    std::string got;
    for (float dx : c.moves) {
      if (std::isnan(dx)) {
        c.mouse ? h.MouseUp(at) : h.TouchUp(at);
        h.Step();
        c.mouse ? h.MouseDown(at) : h.TouchDown(at);
        h.Step();
        // The release and new press take one place in the result, which keeps it as long as the
        // list of moves: {20, again, 20} reads "S.S".
        got += '.';
        continue;
      }
      at.x += dx;
      c.mouse ? h.input().MouseMove(at) : h.TouchMove(at);
      h.Step();
      got += s.controller->GetSwipeOnScene() ? 'S' : (s.controller->GetSwipeOnUI() ? 'U' : '.');
      // The general flag must agree with the two specific ones in each frame: set when either is,
      // clear when neither is.
      EXPECT_EQ(s.controller->GetSwipe(), got.back() != '.');
    }
    EXPECT_EQ(got, c.swipes);
    c.mouse ? h.MouseUp(at) : h.TouchUp(at);
    // Two frames let the release pass and the flags clear, so the next case starts with a fresh
    // press.
    h.Step(2);
  }
}

TEST_F(InputControllerTest, WithABlockerOnlyPressesOverItCountAndTheRestOfTheInterfaceIsOff) {
  auto& boxRect = *s.box->GetComponent<engine::RectTransform>();
  auto& buttonRect = *s.button->GetComponent<engine::RectTransform>();
  h.Step();
  s.controller->AddBlocker(boxRect);
  // Compares addresses, not contents: Blockers() hands out the controller's own list and not a
  // copy.
  EXPECT_EQ(&s.controller->Blockers(), &s.controller->blockers);

  struct Tap {
    Vector2 at;
    const char* down;  // flags in the press frame, and in the release frame
    const char* up;
    // These are running totals since the start of the test, not clicks per tap. The box goes 0, 1,
    // 1, 2 over the blocks below, and the button stays at 0 until it becomes the blocker.
    int buttonClicks, boxClicks;
  };
  auto tap = [&](const Tap& t) {
    h.TouchDown(t.at);
    h.Step();
    EXPECT_EQ(s.Flags(), t.down);
    h.TouchUp(t.at);
    h.Step();
    EXPECT_EQ(s.Flags(), t.up);
    EXPECT_EQ(s.buttonClicks->count, t.buttonClicks);
    EXPECT_EQ(s.boxClicks->count, t.boxClicks);
  };
  {
    SCOPED_TRACE("outside the blocker");
    tap({InputScene::kOnButton, "", "", 0, 0});
    tap({InputScene::kOnScene, "", "", 0, 0});
    EXPECT_FALSE(s.eventSystem->Enabled());
  }
  {
    SCOPED_TRACE("on the blocker");
    tap({InputScene::kOnBox, "PointerDown PointerDownOnUI", "PointerUp PointerUpOnUI", 0, 1});
  }
  {
    SCOPED_TRACE("a blocked frame keeps the flags");
    // The press is seen on the blocker, then the finger leaves it. The frames with the move and
    // the release are blocked and change nothing, so the flags still say down although no finger
    // is left.
    h.TouchDown(InputScene::kOnBox);
    h.Step();
    h.TouchMove(InputScene::kOnScene);
    h.Step();
    h.TouchUp(InputScene::kOnScene);
    h.Step(2);
    EXPECT_EQ(s.Flags(), "PointerDown PointerDownOnUI") << "the release off the blocker was never seen";
  }
  {
    SCOPED_TRACE("SetBlocker replaces the blockers");
    s.controller->SetBlocker(buttonRect);
    ASSERT_EQ(s.controller->Blockers().size(), 1u);
    // Blocked now: the flags stay those of the last unblocked frame, and the box gets no click.
    tap({InputScene::kOnBox, "PointerDown PointerDownOnUI", "PointerDown PointerDownOnUI", 0, 1});
    tap({InputScene::kOnButton, "PointerDown PointerDownOnUI", "PointerUp PointerUpOnUI", 1, 1});
  }
  {
    SCOPED_TRACE("without blockers");
    s.controller->RemoveAllBlockers();
    tap({InputScene::kOnScene, "PointerDown PointerDownOnScene", "PointerUp PointerUpOnScene", 1, 1});
    tap({InputScene::kOnBox, "PointerDown PointerDownOnUI", "PointerUp PointerUpOnUI", 1, 2});
  }
}

TEST(InputControllerEventSystem, IsOffWhenCreatedAndOnInTheFirstFrameWithoutBlockers) {
  InputScene s;
  // Start creates the scene's components without running a frame, which separates the state right
  // after creation from the one after the first update.
  s.h.scene().Start();
  EXPECT_EQ(InputController::Instance(), s.controller);
  EXPECT_EQ(s.controller->eventSystem.Get(), s.eventSystem) << "the scene's event system, found when created";
  EXPECT_FALSE(s.eventSystem->Enabled());
  s.h.Step();
  EXPECT_TRUE(s.eventSystem->Enabled());
}

TEST(InputControllerEventSystem, TheEnablingRoutineSwitchesItOnAfterATenthOfASecondOfRealTime) {
  InputScene s;
  s.controller->AddBlocker(*s.box->GetComponent<engine::RectTransform>());  // the pointer is off it: off every frame
  auto& driver = s.h.driver();
  // A frame is 0.03125 s of real time and 0.125 s of game time. Measured in real time the wait
  // takes four frames, 0.125 s, inside the bounds of 0.1 and 0.13125; measured in game time it
  // would end after one frame and fail the lower bound.
  const double real = 1.0 / 32;  // the game clock runs four times faster
  auto stepUntilOn = [&](double since) {
    for (int frame = 0; frame < 10; ++frame) {
      driver.Step(4 * real, real);
      if (s.eventSystem->Enabled()) return s.h.scene().time().unscaledTime - since;
    }
    // Ten frames are 0.3125 s of real time, well past the wait. The negative result then fails the
    // lower bound, so a routine that never switches the system on is reported and does not hang
    // the test.
    return -1.0;
  };
  double waited = stepUntilOn(0);
  EXPECT_GE(waited, 0.1);
  EXPECT_LT(waited, 0.1 + real);
  driver.Step(4 * real, real);
  EXPECT_FALSE(s.eventSystem->Enabled()) << "the next blocker test switches it off again";

  // The routine can be run again later; the wait then counts from this call, which is why the
  // start time is read anew.
  s.controller->InitializeEventSystem();
  double since = s.h.scene().time().unscaledTime;
  waited = stepUntilOn(since);
  EXPECT_GE(waited, 0.1);
  EXPECT_LT(waited, 0.1 + real);
}

TEST(InputControllerEventSystem, TheModulePublishesItselfAndThePointerDataOfTheFirstTouch) {
  InputScene s;
  s.h.Step();
  EXPECT_EQ(*haulhold::CustomStandaloneInputModule::Instance, s.module);
  // The engine's side finds the game's module by the engine's type, and the game's by its own.
  EXPECT_EQ(s.eventSystem->GetComponent<engine::StandaloneInputModule>(), s.module);
  EXPECT_EQ(s.eventSystem->GetComponent<haulhold::CustomStandaloneInputModule>(), s.module);
  EXPECT_EQ(s.module->GetComponent<engine::EventSystem>(), s.eventSystem);
  // The finger with id 7 goes down before the one with id 2, so the first touch means the earliest
  // one, not the lowest id.
  s.h.TouchDown({300, 400}, 7);
  s.h.TouchDown({900, 100}, 2);
  s.h.Step();
  engine::PointerEventData& data = s.module->GetPointerData();
  EXPECT_EQ(data.pointerId, 7);
  EXPECT_EQ(data.position, (Vector2{300, 400}));
}

TEST(InputControllerEventSystem, TheScreenPointIsMeasuredInTheCameraOwnSpace) {
  InputScene s;
  s.h.Step();
  for (Vector3 local : {Vector3{0, 0, 2}, Vector3{0.4f, -0.3f, 2}, Vector3{-1, 1.5f, 5}}) {
    Vector2 screen = s.ScreenOf(local);
    // The third component, 123, must have no effect: the depth comes from the separate argument.
    // ScreenOf projects the local point to the screen and this call has to undo it, at two depths
    // and off the centre in both directions.
    Vector3 got = InputController::ScreenToLocalCameraPosition({screen.x, screen.y, 123}, local.z, *s.camera);
    EXPECT_NEAR(got.x, local.x, 1e-4f);
    EXPECT_NEAR(got.y, local.y, 1e-4f);
    EXPECT_NEAR(got.z, local.z, 1e-4f);
  }
}

}  // namespace
