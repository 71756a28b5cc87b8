// HUDPrice's hiding rules and the completed window's star row.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/ui_scene.h"
#include "ui/hud.h"
#include "ui/result_windows.h"

namespace {

using hh_test::UiScene;

// One price goes through the whole sequence, so the order counts. At first 0 keeps it hidden and 5
// brings it up; from then on 0 leaves it showing, because an amount has been seen. EnableAutoHide
// has no such exception and hides the 0 at once.
TEST(HUDPrice, HidingOnStartLastsUntilAnAmountWasShown) {
  UiScene ui;
  auto& price = ui.Object("Price").AddComponent<haulhold::HUDPrice>();
  price.text = &ui.Label("Amount", "scene", &price.gameObject());
  price.EnableAutoHideOnStart();
  EXPECT_FALSE(price.gameObject().ActiveSelf()) << "a placeholder text counts as 0";
  struct Step {
    int amount;
    bool shown;
  };
  for (Step s : {Step{0, false}, Step{5, true}, Step{0, true}}) {
    price.SetText(s.amount);
    EXPECT_EQ(price.gameObject().ActiveSelf(), s.shown) << s.amount;
  }
  price.EnableAutoHide();
  EXPECT_FALSE(price.gameObject().ActiveSelf());
}

// The comparison is strict: 0.6 does not earn the star whose threshold is 0.6, and 0.3 earns none.
TEST(StarsView, AStarNeedsAValueAboveItsThreshold) {
  struct Case {
    float value;
    std::vector<bool> shown;
  };
  for (const Case& c : {Case{0.5f, {true, false, false}}, Case{0.6f, {true, false, false}},
                        Case{0.95f, {true, true, true}}, Case{0.3f, {false, false, false}}}) {
    SCOPED_TRACE(c.value);
    UiScene ui;
    auto& row = ui.Object("Stars").AddComponent<haulhold::StarsView>();
    row.starsThershold = {0.3f, 0.6f, 0.9f};
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& star = ui.Object("Star", &row.gameObject());
      // The test does not assign the star's icon itself; it only provides this child for StarView
      // to work with.
      ui.Object("Icon", &star);
      row.stars.emplace_back(&star.AddComponent<haulhold::StarView>());
    }
    ui.h.Step();
    row.ShowStars(c.value);
    // Nine frames, a little over 1 s, let the stars finish growing, so the scales can be compared
    // with 1 and 0.
    ui.h.Step(9);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(row.Stars()[i]->IsVisible(), c.shown[i]) << i;
      EXPECT_FLOAT_EQ(row.Stars()[i]->icon->transform().LocalScale().x, c.shown[i] ? 1 : 0);
    }
    row.ResetStars();
    ui.h.Step();
    EXPECT_FLOAT_EQ(row.Stars()[0]->icon->transform().LocalScale().x, 0);
  }
}

}  // namespace
