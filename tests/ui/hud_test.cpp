// HUDPrice's hiding rules.
#include <gtest/gtest.h>

#include "tests/ui/ui_scene.h"
#include "ui/hud.h"

namespace {

using hh_test::UiScene;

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

}  // namespace
