// Tweens of interface values: what each one moves, what it leaves alone, and how it is stopped.
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;
using engine::Color;

// Runs tweens of a canvas group, an image and a rectangle that sit on one box, and compares the
// values with figures worked out by hand. The members are initialised in the order they are
// declared, so box has to stand before the references taken from it. The first test steps whole
// tweens frame by frame, the second ends them by key and by destroying the box, and the third
// kills them through three forms of one key without running a frame.
struct UiTweensTest : UiFixture {
  engine::Tweens& tweens = scene.Module<engine::Tweens>();
  GameObject& box = Box("box", {100, 100, 200, 200});
  engine::Image& image = *box.GetComponent<engine::Image>();
  RectTransform& rect = *box.GetComponent<RectTransform>();
  engine::CanvasGroup& group = box.AddComponent<engine::CanvasGroup>();
};

// Four driver steps cover the 0.5 s of a tween, so after frame n the progress p is n / 4. With the
// linear ease a value is start + (end - start) * p: an anchored x going from 100 to 300 stands at
// 150 after the first frame.
TEST_F(UiTweensTest, EachTweenMovesItsValueAndNothingElse) {
  struct Case {
    const char* name;
    std::function<engine::Tween(UiTweensTest&)> start;
    std::function<void(UiTweensTest&, float progress)> check;
    bool xMovedMeanwhile = false;  // another writer moves the anchored x each frame
  };
  const Color start{0.2f, 0.4f, 0.6f, 1};
  const Case cases[] = {
      {"canvas group alpha", [](UiTweensTest& f) { return engine::Fade(f.tweens, f.group, 0, 0.5f); },
       [](UiTweensTest& f, float p) {
         EXPECT_FLOAT_EQ(f.group.alpha, 1 - p);
         EXPECT_FLOAT_EQ(f.image.color.a, 1);
       }},
      {"graphic alpha", [](UiTweensTest& f) { return engine::Fade(f.tweens, f.image, 0, 0.5f); },
       [start](UiTweensTest& f, float p) {
         EXPECT_EQ(f.image.color, start.WithAlpha(1 - p));
         EXPECT_FLOAT_EQ(f.group.alpha, 1);
       }},
      {"graphic colour", [](UiTweensTest& f) { return engine::Tint(f.tweens, f.image, Color(1, 0, 0, 0), 0.5f); },
       [start](UiTweensTest& f, float p) {
         Color c = f.image.color;
         EXPECT_FLOAT_EQ(c.r, start.r + (1 - start.r) * p);
         EXPECT_FLOAT_EQ(c.g, start.g * (1 - p));
         EXPECT_FLOAT_EQ(c.a, 1 - p);
       }},
      {"anchored position", [](UiTweensTest& f) { return engine::MoveAnchored(f.tweens, f.rect, {300, 500}, 0.5f); },
       [](UiTweensTest& f, float p) {
         EXPECT_FLOAT_EQ(f.rect.AnchoredPosition().x, 100 + 200 * p);
         EXPECT_FLOAT_EQ(f.rect.AnchoredPosition().y, 100 + 400 * p);
       }},
      {"anchored y", [](UiTweensTest& f) { return engine::MoveAnchoredY(f.tweens, f.rect, 500, 0.5f); },
       [](UiTweensTest& f, float p) {
         EXPECT_FLOAT_EQ(f.rect.AnchoredPosition().y, 100 + 400 * p);
         // Ten units are added to x before each step, so x is 110 at p = 0.25 and 140 at the end.
         // A tween of y that wrote the whole position from its start would put x back to 100.
         EXPECT_FLOAT_EQ(f.rect.AnchoredPosition().x, 100 + 40 * p) << "x stays with its other writer";
       },
       true},
      {"anchored x", [](UiTweensTest& f) { return engine::MoveAnchoredX(f.tweens, f.rect, 500, 0.5f); },
       [](UiTweensTest& f, float p) { EXPECT_FLOAT_EQ(f.rect.AnchoredPosition().x, 100 + 400 * p); }},
      {"anchors", [](UiTweensTest& f) {
         // Needs its own linear ease, because the loop sets one on the returned tween alone and
         // the check expects both corners to follow p.
         engine::MoveAnchorMin(f.tweens, f.rect, {0.5f, 0}, 0.5f).SetEase(engine::Ease::Linear);
         return engine::MoveAnchorMax(f.tweens, f.rect, {1, 1}, 0.5f);
       },
       [](UiTweensTest& f, float p) {
         EXPECT_EQ(f.rect.AnchorMin(), (Vector2{0.5f * p, 0}));
         EXPECT_EQ(f.rect.AnchorMax(), (Vector2{p, p}));
         EXPECT_EQ(f.rect.AnchoredPosition(), (Vector2{100, 100}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one box, so whatever the previous one moved is put back before the next
    // tween reads its start value.
    image.color = start;
    group.alpha = 1;
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetAnchoredPosition({100, 100});
    engine::Tween t = c.start(*this).SetEase(engine::Ease::Linear);
    for (int frame = 1; frame <= 4; ++frame) {
      if (c.xMovedMeanwhile) rect.SetAnchoredPosition(rect.AnchoredPosition() + Vector2{10, 0});
      driver.Step();
      c.check(*this, frame / 4.0f);
    }
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(UiTweensTest, TheyAreKilledByTheirComponentAndDieWithIt) {
  engine::Tween fade = engine::Fade(tweens, image, 0, 1);
  engine::Tween move = engine::MoveAnchored(tweens, rect, {500, 500}, 1);
  EXPECT_EQ(tweens.Kill(&image), 1);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(move.IsActive()) << "keyed to the rectangle, not the image";
  driver.Step();
  // One step after the kill alpha is still 1: killing neither finishes the fade nor lets it write
  // once more.
  EXPECT_FLOAT_EQ(image.color.a, 1);

  engine::Tween groupFade = engine::Fade(tweens, group, 0, 1);
  // The move has outlived the kill above and has time left of its 1 s, so it is the destruction
  // that ends it.
  scene.Destroy(box);
  driver.Step();
  EXPECT_FALSE(groupFade.IsActive());
  EXPECT_FALSE(move.IsActive());
  driver.Step();  // nothing writes to what is gone
}

// A rectangle is its object's transform: whichever of the three a tween is keyed to or
// targets, each of them finds and kills it.
TEST_F(UiTweensTest, ARectangleItsTransformAndItsObjectAreOneKey) {
  struct Way {
    const char* name;
    std::function<engine::TweenId(UiTweensTest&)> key;
  };
  const Way ways[] = {
      {"rectangle", [](UiTweensTest& f) { return engine::TweenId(f.rect); }},
      {"transform", [](UiTweensTest& f) { return engine::TweenId(f.box.transform()); }},
      {"object", [](UiTweensTest& f) { return engine::TweenId(f.box); }},
  };
  float v = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // The four reach the key by different routes. The last two have a null target, so SetId alone
    // ties them to the box.
    std::vector<engine::Tween> started = {
        engine::MoveAnchored(tweens, rect, {500, 500}, 1),
        tweens.Scale(box.transform(), 2, 1),
        tweens.To<float>(nullptr, [&] { return v; }, [&](float x) { v = x; }, 1, 1).SetId(rect),
        tweens.To<float>(nullptr, [&] { return v; }, [&](float x) { v = x; }, 1, 1).SetId(box.transform()),
    };
    EXPECT_TRUE(tweens.IsTweening(way.key(*this)));
    // A count of 4 in each pass also shows that the pass before left nothing behind; a missed
    // tween would make the next count 5.
    EXPECT_EQ(tweens.Kill(way.key(*this)), 4);
    for (const engine::Tween& t : started) EXPECT_FALSE(t.IsActive());
  }
}

}  // namespace
