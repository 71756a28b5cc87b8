// What the game reads in a frame from what the backend reported before it.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/platform/headless/driver.h"

namespace {

using engine::KeyCode;
using engine::TouchPhase;

// Reports presses, moves and releases to the input module between frames and reads the state back
// after driver steps. The effect of a report is read after the step that follows it, and phases
// such as Began and the press and release edges last for one frame, so the tests alternate
// reports, a step and checks.
struct InputTest : ::testing::Test {
  engine::headless::Driver driver;
  engine::Input& input = driver.scene().Module<engine::Input>();
};

TEST_F(InputTest, ATouchRunsThroughItsPhasesAndIsGoneAfterItEnds) {
  input.TouchDown(7, {100, 200});
  driver.Step();
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  driver.Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  input.TouchMove(7, {130, 160});
  driver.Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // Measured from the position of the frame before: 130 - 100 and 160 - 200.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (engine::Vector2{30, -40}));
  input.TouchUp(7, {130, 160});
  driver.Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  driver.Step();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, ATapBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
  input.TouchDown(1, {5, 5});
  // The release is reported before the first step too, but it is held back a frame so that the
  // press can be seen.
  input.TouchUp(1, {5, 5});
  driver.Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  driver.Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

  input.MouseButton(0, true);
  input.MouseButton(0, false);
  driver.Step();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  driver.Step();
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(InputTest, FingersKeepTheOrderTheyWentDownIn) {
  input.TouchDown(3, {1, 1});
  driver.Step();
  input.TouchDown(1, {2, 2});
  driver.Step();
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  input.TouchCancel(3);
  driver.Step();
  // The cancelled touch keeps index 0 for this one frame; after the next step finger 1 moves down
  // from index 1 to 0, so an index does not follow a finger but fingerId does.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  driver.Step();
  EXPECT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
  EXPECT_EQ(input.GetTouch(5).fingerId, 0) << "out of range gives a default touch";
}

TEST_F(InputTest, MouseAndKeysReportTheirEdgesForOneFrame) {
  input.MouseMove({10, 20});
  input.MouseButton(0, true);
  input.Key(KeyCode::Delete, true);
  driver.Step();
  EXPECT_EQ(input.MousePosition(), (engine::Vector3{10, 20, 0}));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Delete));
  driver.Step();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Delete));
  EXPECT_TRUE(input.GetKey(KeyCode::Delete));
  // Letting go of everything gives release edges for the button and the key, not a silent reset.
  input.ReleaseAll();
  driver.Step();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Delete));
  EXPECT_FALSE(input.GetKey(KeyCode::Delete));
}

}  // namespace
