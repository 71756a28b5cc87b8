// Scroll views: the normalised position both ways, dragging, clamping and gliding.
#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using namespace uitest;

// A 400 x 500 view at (100, 100) over a 2000 high column whose top starts at the view's.
struct ScrollRectTest : UiFixture {
  GameObject& view = Box("view", {100, 100, 400, 500});
  engine::ScrollRect& scroll = view.AddComponent<engine::ScrollRect>();
  // Box anchors it at the lower left; the constructor below replaces those anchors.
  RectTransform& content = *Box("content", {0, 0, 0, 0}, &view).GetComponent<RectTransform>();

  // Hangs the content from the view's top edge at full width. Anchored y is then 0 with the tops
  // level and grows as the content is pushed up.
  ScrollRectTest() {
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 2000});
    content.SetAnchoredPosition({0, 0});
    scroll.content = &content;
    scroll.horizontal = false;
  }
};

TEST_F(ScrollRectTest, TheVerticalNormalisedPositionRoundTrips) {
  EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1) << "top at the top";
  struct Case {
    float value;
    float contentY;  // anchored y: how far the content is pushed up
  };
  // 2000 - 500 = 1500 units are out of view, so y is (1 - value) * 1500: 0.25 gives 1125 and 1.5
  // gives -750. No frame runs in between, so values outside 0 to 1 are still unclamped when read
  // back.
  for (Case c : {Case{0, 1500}, Case{0.25f, 1125}, Case{1, 0}, Case{1.5f, -750}, Case{-0.2f, 1800}}) {
    SCOPED_TRACE(c.value);
    scroll.SetVerticalNormalizedPosition(c.value);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), c.value, 1e-5f);
    EXPECT_NEAR(content.AnchoredPosition().y, c.contentY, 1e-2f);
    EXPECT_FLOAT_EQ(content.AnchoredPosition().x, 0);
  }
}

TEST_F(ScrollRectTest, ClampedContentComesBackInsideTheViewAtTheEndOfTheFrame) {
  driver.Step();
  scroll.SetVerticalNormalizedPosition(1.5f);
  driver.Step();
  EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1, 1e-5f);
  // Without limits the same kind of overshoot has to survive the frame.
  scroll.movementType = engine::ScrollRect::MovementType::Unrestricted;
  scroll.SetVerticalNormalizedPosition(-0.5f);
  driver.Step();
  EXPECT_NEAR(scroll.VerticalNormalizedPosition(), -0.5f, 1e-5f);
}

TEST_F(ScrollRectTest, ShortContentSitsAtTheTopAndStaysThere) {
  // The content is 200 shorter than the view, so there is nothing to scroll; it starts 120 below
  // its place.
  content.SetSizeDelta({0, 300});
  content.SetAnchoredPosition({0, -120});
  driver.Step();
  EXPECT_NEAR(content.AnchoredPosition().y, 0, 1e-3f) << "back to the top";
  // Further frames must not push it off again.
  for (int frame = 0; frame < 3; ++frame) {
    driver.Step();
    EXPECT_NEAR(content.AnchoredPosition().y, 0, 1e-3f) << "frame " << frame;
  }
}

TEST_F(ScrollRectTest, ADragMovesTheContentFromWhereTheDragBeganAndStopsAtTheEnds) {
  // Keeps the release from adding a glide to the positions checked below.
  scroll.inertia = false;
  Down({300, 300});
  Move({320, 350});  // the drag begins here
  EXPECT_TRUE(scroll.IsDragging());
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 0);
  // Measured from y 350, where the drag began, not from the press at 300: 500 - 350 = 150.
  Move({340, 500});
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 150);
  EXPECT_FLOAT_EQ(content.AnchoredPosition().x, 0) << "it does not scroll sideways";
  // 200 - 350 would be -150, which is held at 0 during the drag itself.
  Move({340, 200});  // past the top
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 0);
  Up({340, 200});
  driver.RunFrames(3);
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 0);
  EXPECT_FALSE(scroll.IsDragging());
}

TEST_F(ScrollRectTest, WithInertiaAReleaseGlidesOnAndComesToRest) {
  Down({300, 300});
  Move({300, 320});
  // The drag began at y 320, so it accounts for exactly 100; anything beyond that is glide.
  Move({300, 420});
  Up({300, 420});
  float released = content.AnchoredPosition().y;
  EXPECT_GT(released, 100) << "it went on in the release frame";
  // 60 frames of 0.125 s are 7.5 s. The velocity has to reach exactly zero by then, not just fade.
  driver.RunFrames(60);
  float rest = content.AnchoredPosition().y;
  EXPECT_GT(rest, released);
  EXPECT_EQ(scroll.Velocity(), Vector2{});
  driver.RunFrames(2);
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, rest);

  // A press stops a glide.
  scroll.SetVelocity({0, 500});
  Down({300, 300});
  EXPECT_EQ(scroll.Velocity(), Vector2{});
}

}  // namespace
