// The small displays that reward or guide the player: praise words, emoji, the tap
// gauge and the finger.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "input/input_controller.h"
#include "tests/ui/ui_scene.h"
#include "ui/emoji.h"
#include "ui/finger.h"
#include "ui/praise_texts.h"
#include "ui/tap_on_time_view.h"

namespace {

using hh_test::UiScene;

// The group holds both the word and the star, and its scale is what shows or hides them together.
// With a single colour in the list the colour checks hold whichever entry is picked.
struct PraiseRig {
  PraiseRig() {
    engine::GameObject& group = ui.Object("Group");
    praise = &ui.Object("Praise").AddComponent<haulhold::PraiseTexts>();
    praise->praiseGroup = &engine::RectTransform::Of(group);
    praise->praiseText = &ui.Label("Word", "", &group);
    praise->decorationImage = &ui.Object("Star", &group).AddComponent<engine::Image>();
    praise->praiseTexts = {"GREAT", "SUPER", "WOW"};
    praise->colors = {engine::Color::red()};
    ui.h.Step();
  }
  float GroupScale() { return praise->praiseGroup->transform().LocalScale().x; }
  UiScene ui;
  haulhold::PraiseTexts* praise;
};

// The order of the words is left open. Three calls are one full round, and insert reports false
// for a word that is already in the set, so a repeat within the round fails.
TEST(PraiseTexts, ShowsEveryWordOnceBeforeAnyRepeatsOneAtATime) {
  PraiseRig rig;
  EXPECT_FLOAT_EQ(rig.GroupScale(), 0) << "hidden before the first word";
  std::set<std::string> round;
  for (int i = 0; i < 3; ++i) {
    rig.praise->ShowPraiseText();
    const std::string word = rig.praise->praiseText->text;
    EXPECT_TRUE(round.insert(word).second) << word << " again within one round";
    EXPECT_EQ(rig.praise->praiseText->color, engine::Color::red());
    EXPECT_EQ(rig.praise->decorationImage->color, engine::Color::red());
    // A second call while the word shows does nothing.
    rig.ui.h.Step(4);
    // Four frames are 0.5 s, near the end of the 0.6 s it takes to grow, so the group is well past
    // half its size and the word is still playing.
    EXPECT_GT(rig.GroupScale(), 0.5f);
    rig.praise->ShowPraiseText();
    EXPECT_EQ(rig.praise->praiseText->text, word);
    // 0.6 s in, 1.5 s held, 0.2 s out: 2.3 s, so it ends in its 19th frame of 0.125 s.
    rig.ui.h.Step(14);
    // 4 + 14 frames make 2.25 s, just short of the 2.3 s; the next one makes 2.375 s and ends it.
    EXPECT_TRUE(rig.praise->isPraiseTextAnimationPlaying);
    rig.ui.h.Step();
    EXPECT_FALSE(rig.praise->isPraiseTextAnimationPlaying);
    EXPECT_FLOAT_EQ(rig.GroupScale(), 0);
  }
  EXPECT_EQ(round.size(), 3u);
}

// Switching the object off cuts the animation short. The group must be hidden and the playing mark
// cleared at that point, or the next call would be refused as if a word were still showing.
TEST(PraiseTexts, SwitchedOffHalfWayItHidesAndCanShowAgain) {
  PraiseRig rig;
  rig.praise->ShowPraiseText();
  rig.ui.h.Step(3);
  rig.praise->gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(rig.GroupScale(), 0);
  rig.praise->gameObject().SetActive(true);
  rig.praise->ShowPraiseText();
  rig.ui.h.Step(4);
  EXPECT_GT(rig.GroupScale(), 0.5f) << "the next word shows";
  // Switched off for good: no word at all.
  rig.praise->isPraiseTextsEnabled = false;
  // These frames let the current word finish, so the call below is turned down by the switch and
  // not because a word is playing. Two of the three words have been used, so a word shown now
  // would differ from the last one.
  rig.ui.h.Step(20);
  const std::string shown = rig.praise->praiseText->text;
  rig.praise->ShowPraiseText();
  EXPECT_EQ(rig.praise->praiseText->text, shown);
}

// After the key press the test takes 4 + 3 + 5 frames, 1.5 s in all: 0.5 s each for growing,
// staying and shrinking.
TEST(Emoji, GrowsToItsScaleStaysAndShrinksAway) {
  UiScene ui;
  engine::GameObject& o = ui.Object("Emoji");
  // The scale is set before the component is added, since the component works from the object's
  // own size: 0.5 here, so 1 when fully grown.
  o.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  o.AddComponent<engine::Image>();
  auto& emoji = o.AddComponent<haulhold::Emoji>();
  emoji.sprites = {engine::Sprite::Create({.name = "smile"})};
  emoji.speed = 0.5f;
  emoji.duration = 0.5f;
  ui.h.Step();
  EXPECT_FLOAT_EQ(o.transform().LocalScale().x, 0) << "unseen until played";
  ui.h.PressKey(engine::KeyCode::P);
  EXPECT_EQ(emoji.image->sprite, emoji.sprites[0]);
  ui.h.Step(4);
  EXPECT_FLOAT_EQ(o.transform().LocalScale().x, 1) << "twice its size";
  ui.h.Step(3);
  EXPECT_FLOAT_EQ(o.transform().LocalScale().x, 1);
  ui.h.Step(5);
  EXPECT_FLOAT_EQ(o.transform().LocalScale().x, 0);
}

// The ends lie level and equally far from the centre, so the arrow stands upright half way. No
// frame is run here, so the first Step in a test is also the gauge's first.
struct GaugeRig {
  GaugeRig() {
    engine::GameObject& view = ui.Object("Gauge");
    engine::RectTransform::Of(view).SetSizeDelta({400, 100});
    start = &ui.Object("Start", &view);
    stop = &ui.Object("Stop", &view);
    engine::RectTransform::Of(*start).SetAnchoredPosition({-200, 0});
    engine::RectTransform::Of(*stop).SetAnchoredPosition({200, 0});
    arrow = &ui.Object("Arrow", &view).AddComponent<engine::Image>();
    gauge = &view.AddComponent<haulhold::TapOnTimeView>();
    gauge->arrow = arrow;
    gauge->arcStart = start;
    gauge->arcStop = stop;
    gauge->speed = 1;
    gauge->arcHeight = 0.25f;
  }
  UiScene ui;
  engine::GameObject* start;
  engine::GameObject* stop;
  engine::Image* arrow;
  haulhold::TapOnTimeView* gauge;
};

// Power falls in a straight line from 1 at the middle to 0 at either end: 0.25 is half way out and
// gives 0.5. Past the end, at 1.1, the same line would give -0.2, and the result must stop at 0.
TEST(TapOnTimeView, ScoresATapByHowNearTheMiddleItCame) {
  GaugeRig rig;
  struct Case {
    float position, power;
  };
  for (Case c : {Case{0, 0}, Case{0.25f, 0.5f}, Case{0.5f, 1}, Case{0.75f, 0.5f}, Case{1, 0}, Case{1.1f, 0}}) {
    // The position is written directly and no frame runs, so the arrow's own movement cannot
    // change it before Power reads it.
    rig.gauge->normalizedPosition = c.position;
    EXPECT_FLOAT_EQ(rig.gauge->Power(), c.power) << c.position;
  }
}

// At speed 1 the position moves by 0.125 a frame, so the first four frames bring it to 0.5.
TEST(TapOnTimeView, TheArrowSwingsToAndFroAlongTheArcTiltingAtTheEnds) {
  GaugeRig rig;
  rig.ui.h.Step();  // its first frame: from 0, on the way right
  EXPECT_TRUE(rig.gauge->IsActive());
  EXPECT_FLOAT_EQ(rig.gauge->normalizedPosition, 0.125f);
  rig.ui.h.Step(3);
  EXPECT_FLOAT_EQ(rig.gauge->normalizedPosition, 0.5f);
  const engine::Vector3 a = rig.start->transform().Position(), b = rig.stop->transform().Position();
  const engine::Vector3 middle = rig.arrow->transform().Position();
  EXPECT_NEAR(middle.x, (a.x + b.x) / 2, 0.01f);
  EXPECT_NEAR(middle.y, (a.y + b.y) / 2 + 0.25f, 0.01f) << "the arc's height at its middle";
  EXPECT_NEAR(rig.arrow->transform().LocalEulerAngles().z, 0, 0.01f) << "upright at the top of the arc";
  // Past the end by a step, then back: it turns once the position is above 1.
  rig.ui.h.Step(5);
  // Reaching exactly 1 does not turn the arrow. It takes one more step to 1.125, turns there, and
  // is back at 1 a frame later.
  EXPECT_FLOAT_EQ(rig.gauge->normalizedPosition, 1.125f);
  EXPECT_TRUE(rig.gauge->isDirectionLeft);
  // Euler angles are read back in the range 0 to 360, so a tilt of -70 degrees appears as 290.
  EXPECT_NEAR(rig.arrow->transform().LocalEulerAngles().z, 360 - 70, 0.01f) << "tilted by 0.25 × 280 at the end";
  rig.ui.h.Step();
  EXPECT_FLOAT_EQ(rig.gauge->normalizedPosition, 1);
  // A tap stops it where it is.
  rig.gauge->StopArrow();
  // Without the stop, three frames to the left would have brought the position down to 0.625.
  rig.ui.h.Step(3);
  EXPECT_FLOAT_EQ(rig.gauge->normalizedPosition, 1);
  rig.gauge->PlayArrow();
  // Starting again goes back to the beginning of the arc, before any frame has run, and does not
  // carry on from where the arrow stopped.
  EXPECT_FLOAT_EQ(rig.gauge->normalizedPosition, 0);
}

TEST(Finger, FollowsThePointerATenthAFrameAndPressesWhileHeld) {
  UiScene ui;
  ui.h.scene().CreateObject("Input").AddComponent<haulhold::InputController>();
  engine::GameObject& o = ui.Object("Finger");
  auto& rect = engine::RectTransform::Of(o);
  // With both anchors in the lower left corner the anchored position is measured from there, as
  // the touch position is. Dividing by the canvas scale then turns screen pixels into canvas
  // units.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  auto& finger = o.AddComponent<haulhold::Finger>();
  ui.h.Step();
  const float scale = ui.canvas->GetComponent<engine::Canvas>()->ScaleFactor();
  ui.h.TouchDown({500, 300});
  ui.h.Step();
  EXPECT_NEAR(rect.AnchoredPosition().x, 0.1f * 500 / scale, 0.01f);
  EXPECT_NEAR(rect.AnchoredPosition().y, 0.1f * 300 / scale, 0.01f);
  ui.h.Step(60);
  // Each frame leaves 0.9 of the distance. After 61 frames about 0.0016 of it remains, some 0.8 of
  // the 500 pixels, which is why the tolerance is as wide as 1.
  EXPECT_NEAR(rect.AnchoredPosition().x, 500 / scale, 1);
  EXPECT_NEAR(o.transform().LocalScale().x, 0.9f, 1e-3f) << "pressed while held";
  ui.h.TouchUp({500, 300});
  ui.h.Step(60);
  EXPECT_NEAR(o.transform().LocalScale().x, 1, 1e-3f);
  // Switched off, it stays where it is.
  finger.isEnabled = false;
  const engine::Vector2 at = rect.AnchoredPosition();
  ui.h.TouchDown({100, 100});
  ui.h.Step(10);
  // The positions are compared exactly and not within a tolerance, since a disabled finger may not
  // creep towards the new touch at all.
  EXPECT_EQ(rect.AnchoredPosition(), at);
}

}  // namespace
