// The presentation helpers: alpha changes, and snapping a scroll view to an item.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "tests/support/scene_harness.h"
#include "util/utilities.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using haulhold::Utilities;

// Covers the sprite, image and text forms of ChangeAlpha. Each gets a new alpha other than the
// starting 0.4, and comparing whole colours catches a changed red, green or blue too.
TEST(Utilities, ChangeAlphaKeepsTheColourChannels) {
  hh_test::SceneHarness h;
  GameObject& o = h.scene().CreateObject("o");
  auto& sprite = o.AddComponent<engine::SpriteRenderer>();
  auto& image = o.AddComponent<engine::Image>();
  auto& text = h.scene().CreateObject("t").AddComponent<engine::Text>();
  const Color c{0.1f, 0.2f, 0.3f, 0.4f};
  sprite.SetColor(c);
  image.color = c;
  text.color = c;
  Utilities::ChangeAlpha(sprite, 0.9f);
  Utilities::ChangeAlpha(image, 0);
  Utilities::ChangeAlpha(text, 1);
  EXPECT_EQ(sprite.Color(), c.WithAlpha(0.9f));
  EXPECT_EQ(image.color, c.WithAlpha(0));
  EXPECT_EQ(text.color, c.WithAlpha(1));
}

// A 400 x 500 view over a column of ten 200-high items whose top starts at the view's
// top. The view is drawn at half size, so that only its own space gives the right numbers.
struct SnapTest : ::testing::Test {
  // The members are initialised in the order they are declared, and each needs the ones above it:
  // Rect uses h, view needs canvas, and scroll and content need view. Keep this order.
  hh_test::SceneHarness h;
  engine::Tweens& tweens = h.scene().Module<engine::Tweens>();
  GameObject& canvas = h.scene().CreateObject("Canvas");
  // The pivot is the bottom left corner, so in the view's own space its top edge is at y = 500.
  GameObject& view = Rect("view", canvas, {0, 0}, {0, 0}, {0, 0}, {400, 500}, {100, 100});
  engine::ScrollRect& scroll = view.AddComponent<engine::ScrollRect>();
  // Anchored and pivoted at the view's top, so y = 0 shows the first item and a larger y scrolls
  // down. The end is at 2000 − 500 = 1500.
  RectTransform& content = *Rect("content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 2000}, {0, 0})
                                .GetComponent<RectTransform>();
  std::vector<RectTransform*> items;

  SnapTest() {
    // The canvas gets its components only now, because the member initialisers have already
    // created the objects below it.
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<engine::CanvasScaler>();
    view.transform().SetLocalScale({0.5f, 0.5f, 1});
    scroll.content = &content;
    scroll.horizontal = false;
    for (int i = 0; i < 10; ++i) {
      // Item i has its top 200 · i below the content's top, so bringing it to the view's top takes
      // a content y of 200 · i: 400 for item 2.
      GameObject& item = Rect("item" + std::to_string(i), content.gameObject(), {0, 1}, {1, 1}, {0.5f, 1},
                              {0, 200}, {0, -200.0f * i});
      items.push_back(item.GetComponent<RectTransform>());
    }
    h.Step();
  }

  GameObject& Rect(const std::string& name, GameObject& parent, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                   engine::Vector2 pivot, engine::Vector2 size, engine::Vector2 at) {
    GameObject& o = h.scene().CreateObject(name, &parent.transform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    o.AddComponent<engine::Image>();
    return o;
  }

  // One frame of real time while the game clock stands still.
  void RealFrame(int frames = 1) {
    // The first argument is game time and the second real time, so eight frames make one real
    // second.
    for (int i = 0; i < frames; ++i) h.driver().Step(0, 0.125);
  }
  float ContentY() const { return content.AnchoredPosition().y; }
};

// Uses the default duration and curve. After 0.5 s of 1 s, out-quad gives 1 − 0.5² = 0.75 of the
// way to 400, which is 300.
TEST_F(SnapTest, BringsTheItemToTheTopOfTheViewOnTheRealClock) {
  Utilities::SnapVerticallyAnimated(scroll, *items[2]);
  RealFrame(4);
  EXPECT_NEAR(ContentY(), 400 * 0.75f, 1e-2f) << "halfway through out-quad";
  RealFrame(4);
  EXPECT_NEAR(ContentY(), 400, 1e-2f);
  EXPECT_FALSE(tweens.IsTweening(&scroll));
  // Measured in the view's space, where the top is 500. A world distance would be changed by the
  // view's half scale.
  EXPECT_NEAR(view.transform().InverseTransformPoint(items[2]->transform().Position()).y, 500, 1e-2f);
}

// Item 5 wants 1000, so a quarter of a second of the linear second reaches 250. The second snap
// starts from there, not from 0.
TEST_F(SnapTest, ANewSnapStopsTheRunningOne) {
  Utilities::SnapVerticallyAnimated(scroll, *items[5], 1, engine::Ease::Linear);
  RealFrame(2);
  EXPECT_NEAR(ContentY(), 250, 1e-2f);
  Utilities::SnapVerticallyAnimated(scroll, *items[1], 0.5f, engine::Ease::Linear);
  RealFrame(2);
  EXPECT_NEAR(ContentY(), 225, 1e-2f) << "halfway from 250 to 200";
  // Ten frames have now passed since the first snap, enough for it to have reached 1000 had it
  // still been running.
  RealFrame(6);
  EXPECT_NEAR(ContentY(), 200, 1e-2f);
}

TEST_F(SnapTest, ASnapPastTheEndOfTheContentStopsWhereItLeftIt) {
  // Keeps the scroll view from pulling the content back, so the place where the snap left it stays
  // visible to the checks.
  scroll.movementType = engine::ScrollRect::MovementType::Unrestricted;
  Utilities::SnapVerticallyAnimated(scroll, *items[9], 1, engine::Ease::Linear);  // wants 1800; the end is 1500
  RealFrame(6);
  EXPECT_NEAR(ContentY(), 1350, 1e-2f);
  EXPECT_TRUE(tweens.IsTweening(&scroll));
  // The seventh frame moves to 0.875 · 1800 = 1575. The end at 1500 is noticed only once it has
  // been passed, so the content rests 75 beyond it.
  RealFrame();
  EXPECT_NEAR(ContentY(), 1575, 1e-2f);
  EXPECT_FALSE(tweens.IsTweening(&scroll)) << "stopped once past the end";
  RealFrame(4);
  EXPECT_NEAR(ContentY(), 1575, 1e-2f);
}

}  // namespace
