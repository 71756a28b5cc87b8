// The shop's cells and the spinning slot.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "tests/ui/ui_scene.h"
#include "ui/shop_item.h"
#include "ui/spinning_slot_window.h"

namespace {

using haulhold::ShopItem;
using haulhold::SpinningSlotWindow;
using hh_test::UiScene;

// The sprites carry nothing but a name, which is enough for the tests to tell which picture is on
// show.
std::shared_ptr<const engine::Sprite> Picture(const char* name) { return engine::Sprite::Create({.name = name}); }

// Spin time over loop time is rounded to whole passes: 2.5 goes down to 2 and 3.5 up to 4, both to
// the even side, while 0.4 gives none. A loop time of 0 gives 0 passes instead of a division by
// zero.
TEST(SpinningSlot, FastPassesAreTheSpinTimeOverTheLoopTimeHalvesToEven) {
  struct Case {
    float spinTime, loopTime;
    int loops;
  };
  for (Case c : {Case{2.5f, 1, 2}, Case{3.5f, 1, 4}, Case{0.4f, 1, 0}, Case{0.6f, 1, 1}, Case{2, 0.5f, 4}, Case{1, 0, 0}})
    EXPECT_EQ(haulhold::SpinLoops(c.spinTime, c.loopTime), c.loops) << c.spinTime << " / " << c.loopTime;
}

// Builds the slot window with a reel strip ten times as tall as its view, so there is a long way
// to scroll. The window is opened after one frame, when its parts are all in place.
struct SlotRig {
  SlotRig() {
    slot = &ui.Window<SpinningSlotWindow>("Slot", true, 0.25f);
    engine::GameObject& root = slot->gameObject();
    engine::GameObject& view = ui.Object("Reel", &root);
    engine::RectTransform::Of(view).SetSizeDelta({100, 100});
    engine::GameObject& content = ui.Object("Strip", &view);
    engine::RectTransform::Of(content).SetSizeDelta({100, 1000});
    reel = &view.AddComponent<engine::ScrollRect>();
    reel->content = &engine::RectTransform::Of(content);
    // Unrestricted movement keeps the scroll rect from pulling the strip back by itself while the
    // spin is moving it.
    reel->movementType = engine::ScrollRect::MovementType::Unrestricted;
    auto image = [&](const char* name, float alpha) {
      auto& i = ui.Object(name, &root).AddComponent<engine::Image>();
      i.color.a = alpha;
      return &i;
    };
    slot->scrollRect = reel;
    slot->blur = image("Blur", 0);
    // This alpha and the question sprite below are set before the first frame, because the window
    // remembers them and returns to them when a new spin begins.
    slot->itemBase = image("Base", 0.35f);
    slot->itemStroke = image("Stroke", 1);
    slot->itemImage = image("Picture", 1);
    slot->itemImage->sprite = Picture("question");
    slot->itemHighlight = image("Glow", 0);
    prize = &ui.Object("Prize").AddComponent<haulhold::Buyable>();
    prize->image = Picture("crown");
    ui.h.Step();
    slot->OpenNow();
  }
  UiScene ui;
  SpinningSlotWindow* slot;
  engine::ScrollRect* reel;
  haulhold::Buyable* prize;
};

// Runs a whole spin twice, once with two fast passes and once with none. 0.5 / 0.25 gives 2, while
// 0.1 / 0.25 is 0.4 and rounds to 0, so the reel goes straight to its landing and the blur never
// appears.
TEST(SpinningSlot, SweepsTheReelInFastPassesLandsInTheMiddleAndRevealsTheItem) {
  struct Case {
    float spinTime, loopTime;
    int passes;
    float blurPeak;  // the blur's alpha by the end of the fast passes
  };
  // Frames of 0.125 s: a pass of 0.25 s takes three frames (it ends on the first one
  // after its time), the landing 2 s (17 frames), the fade and the reveal 0.2 s each.
  for (Case c : {Case{0.5f, 0.25f, 2, 1}, Case{0.1f, 0.25f, 0, 0}}) {
    SCOPED_TRACE(c.spinTime);
    SlotRig rig;
    rig.slot->spinTime = c.spinTime;
    rig.slot->loopTime = c.loopTime;
    EXPECT_FLOAT_EQ(rig.slot->initialItemBaseAlpha, 0.35f);
    EXPECT_EQ(rig.slot->questionSprite->Name(), "question");
    int completed = 0;
    rig.slot->Spin(rig.prize, [&] { ++completed; });
    int passes = 0;
    float last = rig.reel->VerticalNormalizedPosition(), highest = 0;
    int frames = 0;
    // The limit of 100 frames makes a spin that never completes fail the checks below instead of
    // hanging the test.
    while (completed == 0 && frames < 100) {
      rig.ui.h.Step();
      ++frames;
      const float now = rig.reel->VerticalNormalizedPosition();
      // A pass ends with the reel at 1. Only the frame that climbs to the top is counted, so a
      // reel that rests there for several frames still counts once.
      if (now >= 0.999f && last < 0.999f) ++passes;
      // The blur is gone again by the end of the spin, so its highest value has to be caught on
      // the way.
      if (rig.slot->blur->color.a > highest) highest = rig.slot->blur->color.a;
      last = now;
      if (passes < c.passes) {
        EXPECT_EQ(rig.slot->itemImage->sprite->Name(), "question") << "the question mark until the reveal";
      }
    }
    EXPECT_EQ(passes, c.passes);
    EXPECT_NEAR(highest, c.blurPeak, 0.01f);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(rig.reel->VerticalNormalizedPosition(), 0.5f, 1e-4f) << "landed in the middle of the reel";
    // With two passes this is 6 + 17 + 2 + 2 = 27 frames, with none 21. A change to the length of
    // any stage shows up here.
    EXPECT_EQ(frames, 3 * c.passes + 17 + 2 + 2);
    EXPECT_EQ(rig.slot->itemImage->sprite, rig.prize->image);
    EXPECT_FLOAT_EQ(rig.slot->itemImage->color.a, 1);
    EXPECT_NEAR(rig.slot->itemImage->transform().LocalScale().x, 1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(rig.slot->itemHighlight->color.a, 1);
    EXPECT_FLOAT_EQ(rig.slot->itemBase->color.a, 0);
    EXPECT_FLOAT_EQ(rig.slot->blur->color.a, 0);
    EXPECT_TRUE(rig.slot->rotateHighlight);
    // The glow turns 50° a second of real time.
    const float before = rig.slot->itemHighlight->transform().LocalEulerAngles().z;
    // Two frames are 0.25 s, and a quarter of 50 degrees is 12.5.
    rig.ui.h.Step(2);
    EXPECT_NEAR(rig.slot->itemHighlight->transform().LocalEulerAngles().z - before, 12.5f, 1e-3f);
  }
}

// The two passes take 6 frames and the landing 17, so the fade of the prize cell begins in frame
// 23. Interrupting it there shows whether a half faded cell is put right.
TEST(SpinningSlot, ANewSpinStopsTheOldOneWhereItIsAndStartsAfresh) {
  SlotRig rig;
  rig.slot->spinTime = 0.5f;
  rig.slot->loopTime = 0.25f;
  int first = 0, second = 0;
  rig.slot->Spin(rig.prize, [&] { ++first; });
  rig.ui.h.Step(24);  // into the first spin's fade (it starts in frame 23)
  EXPECT_LT(rig.slot->itemBase->color.a, 0.35f);
  rig.slot->Spin(rig.prize, [&] { ++second; });
  EXPECT_FLOAT_EQ(rig.slot->itemBase->color.a, 0.35f) << "the prize cell back as it started";
  EXPECT_EQ(rig.slot->itemImage->sprite->Name(), "question");
  // The alpha was already right after the call. This further frame would lower it again if the old
  // fade were still running.
  rig.ui.h.Step();
  EXPECT_FLOAT_EQ(rig.slot->itemBase->color.a, 0.35f) << "the old spin's fade went with it";
  rig.ui.h.Step(60);
  // The callback of a spin that was cut off is not called, so whoever waits for a spin must not
  // count on hearing from it once another has started. 60 frames are ample for the 27 of the new
  // spin.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// Initialize ties the cell and the item to each other, so each can be reached from the other. The
// item has a picture and a silhouette with names of their own, and the question mark belongs to
// the cell.
struct CellRig {
  CellRig() {
    engine::GameObject& o = ui.Object("Cell");
    cell = &o.AddComponent<ShopItem>();
    cell->stroke = &ui.Object("Frame", &o).AddComponent<engine::Image>();
    cell->image = &ui.Object("Picture", &o).AddComponent<engine::Image>();
    cell->questionSprite = Picture("question");
    look = &ui.Object("Look").AddComponent<haulhold::Buyable>();
    look->id = 3;
    look->image = Picture("hat");
    look->silhouette = Picture("hat_dark");
    cell->Initialize(*look);
    ui.h.Step();
  }
  UiScene ui;
  ShopItem* cell;
  haulhold::Buyable* look;
};

TEST(ShopItem, ShowsTheQuestionTheSilhouetteOrThePictureRevealedStillAvailable) {
  CellRig rig;
  EXPECT_EQ(rig.look->ShopItem(), rig.cell);
  EXPECT_EQ(rig.cell->Buyable(), rig.look);
  EXPECT_EQ(rig.cell->image->sprite->Name(), "question");
  struct Step {
    // A pointer to the marking method lets one table drive all three changes. The rows run in
    // order on the same cell, so each starts from the look the one before has left.
    void (ShopItem::*mark)();
    ShopItem::Status status;
    const char* picture;
    engine::Color frame, tint;
    float scale;
  };
  // The colours are read from the cell, so the test goes on holding if their default values
  // change.
  const engine::Color available = rig.cell->availableColor, bought = rig.cell->boughtColor;
  const Step steps[] = {
      {&ShopItem::MarkAvailable, ShopItem::Status::Available, "question", available, available, 0.8f},
      {&ShopItem::MarkBought, ShopItem::Status::Bought, "hat_dark", bought, available, 1},
      // Revealed: its own picture, but the status is Available again.
      {&ShopItem::MarkRevealed, ShopItem::Status::Available, "hat", bought, engine::Color::white(), 1},
  };
  // The frame and the picture change separately: buying recolours the frame but leaves the tint of
  // the picture, and revealing clears the tint to white while the frame stays as bought.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.picture);
    (rig.cell->*s.mark)();
    EXPECT_EQ(rig.cell->CurrentStatus(), s.status);
    EXPECT_EQ(rig.cell->image->sprite->Name(), s.picture);
    EXPECT_EQ(rig.cell->stroke->color, s.frame);
    EXPECT_EQ(rig.cell->image->color, s.tint);
    EXPECT_FLOAT_EQ(rig.cell->image->transform().LocalScale().x, s.scale);
  }
}

// The pop is at its height after two frames and over after six. A purchase made while the cell is
// hidden must not be saved up and played when the shop is shown again.
TEST(ShopItem, ABoughtCellPopsOnlyWhenShown) {
  CellRig rig;
  rig.cell->MarkBought();
  rig.ui.h.Step(2);
  EXPECT_GT(rig.cell->transform().LocalScale().x, 1.05f) << "shown: it pops";
  rig.ui.h.Step(4);
  EXPECT_FLOAT_EQ(rig.cell->transform().LocalScale().x, 1);
  rig.cell->gameObject().SetActive(false);
  rig.cell->MarkBought();
  rig.cell->gameObject().SetActive(true);
  rig.ui.h.Step(2);
  EXPECT_FLOAT_EQ(rig.cell->transform().LocalScale().x, 1) << "bought while hidden: no pop";
}

}  // namespace
