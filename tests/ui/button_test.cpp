// Buttons: the press-and-release machine, the looks it tweens, the icon's shake, and
// the on/off toggle.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/pointer_event_data.h"
#include "engine/ui/scroll_rect.h"
#include "tests/ui/ui_scene.h"
#include "ui/hyper_casual_button.h"

namespace {

using haulhold::HyperCasualButton;
using hh_test::UiScene;

// Compares each channel with a small tolerance, since a tweened colour may end a rounding error
// away from its target.
void ExpectNear(engine::Color a, engine::Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-5f);
  EXPECT_NEAR(a.g, b.g, 1e-5f);
  EXPECT_NEAR(a.b, b.b, 1e-5f);
  EXPECT_NEAR(a.a, b.a, 1e-5f);
}

// A button whose base holds the icon, which in turn holds the caption, so scaling the base carries
// both along. The listeners capture this rig's address to count presses and clicks, so a rig must
// not be copied or moved.
struct ButtonRig {
  ButtonRig() {
    engine::GameObject& o = ui.Object("Button");
    base = &ui.Object("Base", &o).AddComponent<engine::Image>();
    base->color = {0.2f, 0.8f, 0.3f, 1};
    icon = &engine::RectTransform::Of(ui.Object("Icon", &base->gameObject()));
    // A tilt of 5 degrees lets the shake test tell the icon's starting rotation from the identity.
    icon->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 5));
    caption = &ui.Label("Caption", "PLAY", &icon->gameObject());
    button = &o.AddComponent<HyperCasualButton>();
    button->baseRect = &base->rectTransform();
    button->images = {base};
    button->texts = {caption};
    button->iconRect = icon;
    button->OnClickDown().AddListener([this] { ++downs; });
    button->OnClickUp().AddListener([this] { ++clicks; });
    ui.h.Step();
  }
  // These helpers call the handlers directly with one shared event, so no hit test or pointer
  // position decides the outcome.
  void Down() { button->OnPointerDown(data); }
  void Up() { button->OnPointerUp(data); }
  void Exit() { button->OnPointerExit(data); }
  void Drag() {
    button->OnBeginDrag(data);
    button->OnDrag(data);
    button->OnEndDrag(data);
  }

  UiScene ui;
  engine::PointerEventData data;
  engine::Image* base;
  engine::RectTransform* icon;
  engine::Text* caption;
  HyperCasualButton* button;
  int downs = 0, clicks = 0;
};

// The press is reported in every case. Whether it becomes a click is settled at the release:
// leaving the button cancels it for good, and a drag cancels it only while dragCheck is on.
TEST(BaseButton, AClickIsAReleaseOverTheButtonWithoutLeavingOrDragging) {
  struct Case {
    const char* name;
    bool exit, drag, dragCheck;
    int clicks;
  };
  for (Case c : {Case{"plain", false, false, true, 1}, Case{"left and came back", true, false, true, 0},
                 Case{"dragged", false, true, true, 0}, Case{"dragged, no drag check", false, true, false, 1}}) {
    SCOPED_TRACE(c.name);
    ButtonRig rig;
    // Set before the press, so the whole gesture runs under the case's setting.
    rig.button->dragCheck = c.dragCheck;
    rig.Down();
    EXPECT_EQ(rig.downs, 1);
    if (c.exit) rig.Exit();
    if (c.drag) rig.Drag();
    rig.Up();
    EXPECT_EQ(rig.clicks, c.clicks);
    EXPECT_EQ(rig.button->IsClicked(), c.clicks == 1);
  }
}

TEST(BaseButton, ANonInteractiveButtonIgnoresThePointerAndRestylesOnTheNextFrame) {
  ButtonRig rig;
  rig.button->isInteractive = false;
  rig.Down();
  rig.Up();
  EXPECT_EQ(rig.downs + rig.clicks, 0);
  // The per-frame rule tints it towards the inactive grey over 0.2 s.
  rig.ui.h.Step(3);
  ExpectNear(rig.base->color, rig.button->inactiveColor);
  // Only the field is written, with no call to refresh the look. The button has to notice the
  // change by itself in the frames that follow.
  rig.button->isInteractive = true;
  rig.ui.h.Step(3);
  ExpectNear(rig.base->color, rig.button->Color());
}

// The button takes the drag events first and passes them on to its scroll view, so a list can
// still be dragged by the buttons in it.
TEST(BaseButton, DragsGoOnToAnActiveScrollViewOnly) {
  ButtonRig rig;
  engine::GameObject& view = rig.ui.Object("Scroll");
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.content = &engine::RectTransform::Of(rig.ui.Object("Content", &view));
  rig.button->SetScrollRect(&scroll);
  rig.Down();
  rig.button->OnBeginDrag(rig.data);
  EXPECT_TRUE(scroll.IsDragging());
  // Ends the first drag, so that the last check sees only whether the inactive view was given a
  // new one.
  rig.button->OnEndDrag(rig.data);
  view.SetActive(false);
  rig.button->OnBeginDrag(rig.data);
  EXPECT_FALSE(scroll.IsDragging());
}

TEST(HyperCasualButton, PressShrinksAndTintsReleasePopsBack) {
  ButtonRig rig;
  auto& base = rig.base->transform();
  rig.Down();
  // Lets the press finish, so the release starts from the full 0.8 scale and the pressed colour.
  rig.ui.h.Step(2);
  EXPECT_FLOAT_EQ(base.LocalScale().x, 0.8f);
  ExpectNear(rig.base->color, rig.button->pressedColor);
  rig.Up();
  rig.ui.h.Step();
  EXPECT_GT(base.LocalScale().x, 1.1f) << "popping past its size, 0.1 s up to 1.2 and on its way back";
  rig.ui.h.Step(2);
  EXPECT_FLOAT_EQ(base.LocalScale().x, 1);
  ExpectNear(rig.base->color, rig.button->Color());
}

// The image is still in the button's list and takes the tint, but with no baseRect there is
// nothing to scale, so its size stays 1 throughout.
TEST(HyperCasualButton, WithoutABaseTheReleaseOnlyTints) {
  ButtonRig rig;
  rig.button->baseRect = nullptr;
  rig.Down();
  rig.ui.h.Step(2);
  rig.Up();
  rig.ui.h.Step(2);
  ExpectNear(rig.base->color, rig.button->Color());
  EXPECT_FLOAT_EQ(rig.base->transform().LocalScale().x, 1);
}

TEST(HyperCasualButton, TheShakeStartsFromTheIconsRotationAndStopsAtTheIdentity) {
  ButtonRig rig;
  rig.button->shakeIcon = true;
  rig.button->PlayIconShake();
  // The shake is looked up by the icon's RectTransform, the object its tween is registered on.
  EXPECT_TRUE(rig.ui.tweens().IsTweening(rig.icon));
  rig.ui.h.Step(11);  // 1 s of pause, then the punch is on its way
  EXPECT_NE(rig.icon->transform().LocalRotation(), engine::Quaternion::Euler(0, 0, 5));
  rig.button->StopIconShake();
  rig.ui.h.Step(2);
  EXPECT_FALSE(rig.ui.tweens().IsTweening(rig.icon));
  // The w of a rotation is the cosine of half its angle, and both 1 and -1 mean no rotation. Going
  // back to the initial 5 degrees would give about 0.99905, which this tolerance rejects.
  EXPECT_NEAR(std::abs(rig.icon->transform().LocalRotation().w), 1, 1e-5f);
}

// The toggle begins switched on, so a single click turns it off. The click changes the state and
// raises both events, while the colours and the handle wait for SetToggle.
TEST(UIToggle, AClickFlipsItAndTellsWithoutRedrawing) {
  UiScene ui;
  engine::GameObject& o = ui.Object("Toggle");
  auto& bg = ui.Object("Bg", &o).AddComponent<engine::Image>();
  auto& handle = ui.Object("Handle", &o).AddComponent<engine::Image>();
  auto& toggle = o.AddComponent<haulhold::UIToggle>();
  toggle.bg = &bg;
  toggle.handle = &handle;
  toggle.activeBgColor = engine::Color::green();
  toggle.disabledBgColor = engine::Color::red();
  toggle.posMin = -40;
  toggle.posMax = 40;
  ui.h.Step();
  // Starts as the opposite of the expected value, so the check fails if the listener is never
  // called.
  bool told = true;
  int everyToggle = 0;
  toggle.OnToggleThis.Add([&](bool on) { told = on; });
  // This event is static and belongs to the class, while OnToggleThis belongs to one toggle and
  // passes its new state.
  haulhold::UIToggle::OnToggle().Add([&] { ++everyToggle; });
  engine::PointerEventData data;
  toggle.OnPointerDown(data);
  toggle.OnPointerUp(data);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(told);
  EXPECT_EQ(everyToggle, 1);
  EXPECT_EQ(bg.color, engine::Color::white()) << "the listener redraws, not the click";

  // The state is already off after the click, yet the call still redraws: the background turns red
  // and the handle moves to posMin.
  toggle.SetToggle(false);
  EXPECT_EQ(bg.color, engine::Color::red());
  EXPECT_FLOAT_EQ(handle.rectTransform().AnchoredPosition().x, -40);
  // Not interactive: the state changes, the look stays.
  toggle.isInteractive = false;
  toggle.SetToggle(true);
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_EQ(bg.color, engine::Color::red());
}

}  // namespace
