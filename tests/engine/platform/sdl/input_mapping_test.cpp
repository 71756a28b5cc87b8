// SDL's events as the engine reads them: pixels from the bottom left, one finger one
// touch, presses kept from the game while the developer views hold the pointer.
#include "engine/platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include "engine/platform/headless/driver.h"
#include "engine/platform/sdl/frame_pacer.h"

namespace {

using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

// SDL_Event is a union, so a motion and a button event keep their coordinates in different members
// and the type decides which pair is filled. A motion ignores the button argument. The rest of the
// event stays zero.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
  }
  return e;
}

// SDL gives a finger's place as fractions of the window, 0 to 1 from the top left, not in units or
// pixels. The id is whatever number SDL chose, so the tests use large, scattered ones.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

class InputMappingTest : public ::testing::Test {
 protected:
  // Units and pixels differ by a factor of two here, so a mapping that leaves out the density
  // gives positions that fail the tests.
  InputMappingTest() {
    // A window of 540 x 960 units on a drawable twice as dense.
    mapper.SetWindow(540, 960, 1080, 1920);
  }
  // Handle feeds this module directly, and the tests step the driver before they read what a frame
  // sees.
  engine::Input& input() { return driver.scene().Module<engine::Input>(); }

  engine::headless::Driver driver;
  engine::sdl::InputMapper mapper;
};

TEST_F(InputMappingTest, TheMouseIsInPixelsFromTheBottomLeft) {
  // The pointer is left at (10, 0) and the press comes from elsewhere with no motion between, so
  // the position read below must come from the press itself.
  mapper.Handle(Mouse(SDL_MOUSEMOTION, 10, 0), input(), false);
  mapper.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 900), input(), false);
  driver.Step();
  // 100 units across are 200 pixels, and 900 units down are 1800, which leaves 1920 - 1800 = 120
  // from the bottom.
  EXPECT_EQ(input().MousePosition(), engine::Vector3(200, 120, 0));
  EXPECT_TRUE(input().GetMouseButtonDown(0));
  EXPECT_EQ(input().TouchCount(), 0) << "the mouse makes no touches";

  // Two buttons change within one frame, and each must keep its own edge: right becomes button 1,
  // left is button 0.
  mapper.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 900, SDL_BUTTON_RIGHT), input(), false);
  mapper.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 900), input(), false);
  driver.Step();
  EXPECT_TRUE(input().GetMouseButtonDown(1));
  EXPECT_TRUE(input().GetMouseButtonUp(0));
}

TEST_F(InputMappingTest, FingersAreTouchesNumberedFromZero) {
  mapper.Handle(Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.75f), input(), false);
  mapper.Handle(Finger(SDL_FINGERDOWN, 9002, 0.5f, 0.5f), input(), false);
  driver.Step();
  ASSERT_EQ(input().TouchCount(), 2);
  EXPECT_EQ(input().GetTouch(0).fingerId, 0);
  // 0.25 of 1080 is 270, and 0.75 down from the top leaves a quarter of 1920, which is 480.
  EXPECT_EQ(input().GetTouch(0).position, Vector2(270, 480));
  EXPECT_EQ(input().GetTouch(1).fingerId, 1);

  // A move and a lift in the same frame leave one touch, and the lift decides its phase.
  mapper.Handle(Finger(SDL_FINGERMOTION, 7001, 0.3f, 0.75f), input(), false);
  mapper.Handle(Finger(SDL_FINGERUP, 7001, 0.3f, 0.75f), input(), false);
  driver.Step();
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
  // The next finger takes the freed number, as a phone does.
  mapper.Handle(Finger(SDL_FINGERDOWN, 3003, 0.9f, 0.1f), input(), false);
  driver.Step();
  // The new touch is looked for by its phase, so the test does not depend on its index. The flag
  // makes the test fail when no touch began at all.
  bool found = false;
  for (int i = 0; i < input().TouchCount(); ++i)
    if (input().GetTouch(i).phase == TouchPhase::Began) {
      EXPECT_EQ(input().GetTouch(i).fingerId, 0);
      found = true;
    }
  EXPECT_TRUE(found);
}

TEST_F(InputMappingTest, PressesTakenByTheDeveloperViewsStayOutReleasesDoNot) {
  mapper.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), input(), false);
  driver.Step();
  // The last argument says that the developer views hold the pointer. The release still goes
  // through, since otherwise the button pressed before would stay down for the game.
  mapper.Handle(Mouse(SDL_MOUSEBUTTONUP, 10, 10), input(), true);
  mapper.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), input(), true);
  mapper.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), input(), true);
  driver.Step();
  EXPECT_TRUE(input().GetMouseButtonUp(0));
  EXPECT_FALSE(input().GetMouseButton(1));
  EXPECT_EQ(input().TouchCount(), 0);
}

TEST_F(InputMappingTest, KeysMapWithoutRepeatsAndFocusLossReleasesEverything) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode key;
  } cases[] = {{SDLK_a, KeyCode::A},         {SDLK_z, KeyCode::Z},      {SDLK_0, KeyCode::Alpha0},
               {SDLK_9, KeyCode::Alpha9},    {SDLK_F3, KeyCode::F3},    {SDLK_F11, KeyCode::F11},
               {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_KP_ENTER, KeyCode::Return},
               {SDLK_CAPSLOCK, KeyCode::None}};
  // The keypad's Enter shares Return with the main one, and a key outside the mapping gives None.
  for (const Case& c : cases) EXPECT_EQ(engine::sdl::ToKeyCode(c.sdl), c.key) << c.sdl;

  mapper.Handle(Key(SDL_KEYDOWN, SDLK_SPACE), input(), false);
  mapper.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), input(), false);
  driver.Step();
  EXPECT_TRUE(input().GetKeyDown(KeyCode::Space));
  mapper.Handle(Key(SDL_KEYDOWN, SDLK_SPACE, true), input(), false);
  driver.Step();
  EXPECT_FALSE(input().GetKeyDown(KeyCode::Space)) << "a held key's repeats are not presses";
  EXPECT_TRUE(input().GetKey(KeyCode::Space));

  // Letting go of everything ends a key as an ordinary release, but a touch as Canceled, so the
  // game can tell it from a finger lifted on purpose.
  mapper.ReleaseAll(input());
  driver.Step();
  EXPECT_TRUE(input().GetKeyUp(KeyCode::Space));
  ASSERT_EQ(input().TouchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Canceled);
  // The cancelled finger's next move belongs to no touch.
  mapper.Handle(Finger(SDL_FINGERMOTION, 5, 0.6f, 0.5f), input(), false);
  driver.Step();
  EXPECT_EQ(input().TouchCount(), 0);
}

TEST(FramePacer, WaitsForTheTargetRateOnlyWithoutVerticalSync) {
  using Clock = engine::sdl::FramePacer::Clock;
  using std::chrono::milliseconds;
  // The times are made up from the clock's zero, so no real time passes and the results are exact.
  Clock::time_point start{};
  auto wait = [&](int rate, int vsync, int elapsedMs) {
    return std::chrono::duration_cast<milliseconds>(
               engine::sdl::FramePacer::WaitFor(rate, vsync, start, start + milliseconds(elapsedMs)))
        .count();
  };
  // At 50 frames a second a frame lasts 20 ms, so 5 ms of work leave 15 to wait.
  EXPECT_EQ(wait(50, 0, 5), 15);
  // 20 - 25 would be negative; the wait stops at zero.
  EXPECT_EQ(wait(50, 0, 25), 0) << "a late frame does not wait";
  EXPECT_EQ(wait(50, 1, 5), 0) << "vertical sync paces the frames";
  EXPECT_EQ(wait(-1, 0, 5), 0) << "no target: as fast as it goes";
  EXPECT_EQ(wait(0, 0, 5), 0);
}

}  // namespace
