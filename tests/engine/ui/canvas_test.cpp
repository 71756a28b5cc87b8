// The screen-space canvas: scaling with the screen, and what a backend walks to draw it.
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/ui_module.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

// Checks how the canvas turns screen pixels into layout units and what it hands to a drawing
// backend. The scaling tests set a screen size, compare the factor with one worked out by hand,
// and then compare rectangles laid out in canvas units with their pixel positions. One test
// resizes between frames to show that the transforms follow by themselves. The last builds a small
// tree with groups, a mask and hidden parts, and checks the list that CollectElements fills.
struct CanvasTest : UiFixture {
  // A box stretched over the whole canvas and one at the upper right corner, 10 units in.
  RectTransform& Stretched() {
    auto& rt = *Box("full", {0, 0, 0, 0}).GetComponent<RectTransform>();
    rt.SetAnchorMin({0, 0});
    // With the anchors on opposite corners the box already spans the canvas, and the size delta is
    // added to that span. Zero therefore means exactly the canvas's size.
    rt.SetAnchorMax({1, 1});
    rt.SetSizeDelta({0, 0});
    return rt;
  }
  RectTransform& Corner() {
    auto& rt = *Box("corner", {0, 0, 100, 50}).GetComponent<RectTransform>();
    rt.SetAnchorMin({1, 1});
    rt.SetAnchorMax({1, 1});
    // The pivot is the box's own upper right corner, so the offset of -10 is the gap to the
    // screen's edges and does not depend on the box's size.
    rt.SetPivot({1, 1});
    rt.SetAnchoredPosition({-10, -10});
    return rt;
  }
};

TEST_F(CanvasTest, ScalesToMatchWidthAndHeightEqually) {
  struct Case {
    int w, h;
    float factor;
  };
  // The factor is the geometric mean of the two ratios to 1080 x 1920. Turned on its side, the
  // screen gives sqrt(1920/1080 * 1080/1920) = 1, and 1080 x 2340 gives about 1.104.
  for (Case c : {Case{1080, 1920, 1}, Case{720, 1280, 2.0f / 3}, Case{1440, 2560, 4.0f / 3},
                 Case{1920, 1080, 1}, Case{1080, 2340, std::sqrt(2340.0f / 1920)}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    scene.screen().width = c.w;
    scene.screen().height = c.h;
    float f = c.factor;
    EXPECT_NEAR(canvas.ScaleFactor(), f, 1e-5f);
    Rect root = canvasObject.GetComponent<RectTransform>()->Rect();
    EXPECT_NEAR(root.width, c.w / f, 1e-2f);
    EXPECT_NEAR(root.height, c.h / f, 1e-2f);
    RectTransform& full = Stretched();
    RectTransform& corner = Corner();
    ExpectRect(full.ScreenRect(), {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)});
    // The left edge lies 100 + 10 units from the right side and the bottom 50 + 10 units from the
    // top. On 720 x 1280 that is x = 646.67 and y = 1240, with a size of 66.67 x 33.33.
    ExpectRect(corner.ScreenRect(), {c.w - 110 * f, c.h - 60 * f, 100 * f, 50 * f});
    Box("pinned", {20, 30, 40, 50});
    ExpectRect(scene.Find("pinned")->GetComponent<RectTransform>()->ScreenRect(), {20 * f, 30 * f, 40 * f, 50 * f});
    // The next case makes boxes with the same names and looks one up by name, so these have to be
    // gone first. The step carries out the destruction.
    for (const char* n : {"full", "corner", "pinned"}) scene.Destroy(*scene.Find(n));
    driver.Step();
  }
}

TEST_F(CanvasTest, KeepingTheReferenceWidthFollowsTheWidthOnlyOnNarrowerScreens) {
  auto* scaler = canvasObject.GetComponent<engine::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  scaler->keepReferenceWidth = true;
  struct Case {
    int w, h;
    float factor;
  };
  // The factor is the smaller of the width's ratio and the matched one. For 1170 x 2532 these are
  // 1.083 and about 1.195, so the width decides; for 1080 x 1620 they are 1 and about 0.919, so
  // the match does.
  for (Case c : {Case{1170, 2532, 1170.0f / 1080}, Case{540, 1200, 0.5f}, Case{1080, 1920, 1},
                 Case{1920, 1080, 1}, Case{1080, 1620, std::sqrt(1620.0f / 1920)}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    scene.screen().width = c.w;
    scene.screen().height = c.h;
    EXPECT_NEAR(canvas.ScaleFactor(), c.factor, 1e-5f);
    EXPECT_GE(canvasObject.GetComponent<RectTransform>()->Rect().width, 1080 - 1e-2f) << "the layout fits across";
  }
}

TEST_F(CanvasTest, AResizeIsLaidOutAtTheStartOfTheNextFrame) {
  RectTransform& corner = Corner();
  driver.Step();
  EXPECT_EQ(corner.transform().Position(), (engine::Vector3{1080 - 10, 1920 - 10, 0})) << "its pivot, the upper right";
  scene.screen() = {720, 1280, 300};
  driver.Step();
  // Read through the Transform only: the frame placed it, not a rectangle query.
  engine::Vector3 p = corner.transform().Position();
  // The 10 units shrink with the canvas to 6.67 pixels, which puts the pivot at about (713.33,
  // 1273.33).
  EXPECT_NEAR(p.x, 720 - 10 * 2.0f / 3, 1e-3f);
  EXPECT_NEAR(p.y, 1280 - 10 * 2.0f / 3, 1e-3f);
  EXPECT_NEAR(corner.transform().LossyScale().x, 2.0f / 3, 1e-6f);
}

TEST_F(CanvasTest, ABackendWalksGraphicsBackToFrontWithGroupAlphaAndMasks) {
  GameObject& a = Box("a", {100, 100, 400, 400});
  a.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  a.AddComponent<engine::RectMask2D>();
  GameObject& a1 = Box("a1", {300, 300, 400, 100}, &a);  // sticks out of a
  a1.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  GameObject& b = Box("b", {0, 0, 50, 50});
  // Disabling the image takes b itself out of the list but not its child b1. Deactivating c below
  // takes out the whole object.
  b.GetComponent<engine::Image>()->SetEnabled(false);
  Box("b1", {10, 10, 10, 10}, &b);
  Box("c", {0, 0, 50, 50}).SetActive(false);
  GameObject& overlay = scene.CreateObject("overlay");
  overlay.AddComponent<engine::Canvas>().sortingOrder = 1;
  // It is made after the overlay but must be listed first, so the order cannot come from the order
  // of creation.
  GameObject& under = scene.CreateObject("under");
  under.AddComponent<engine::Canvas>().sortingOrder = -1;
  driver.Step();

  std::vector<std::string> order;
  for (engine::Canvas* c : scene.Module<engine::UiModule>().Canvases()) order.push_back(c->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"under", "Canvas", "overlay"}));

  std::vector<engine::CanvasElement> elements;
  canvas.CollectElements(elements);
  ASSERT_EQ(elements.size(), 3u);
  struct Want {
    const char* name;
    float alpha;
    bool clipped;
    Rect screen;
  };
  // Group alphas multiply down the tree: 0.5 * 0.5 = 0.25 for a1, while b1 is outside both groups
  // and keeps 1. The mask clips what is below a but not a itself. The screen rectangle of a1 stays
  // uncut, from 400 to 800 across, and the cut is given apart as the clip rectangle, which ends at
  // 500.
  Want want[] = {{"a", 0.5f, false, {100, 100, 400, 400}},
                 {"a1", 0.25f, true, {400, 400, 400, 100}},
                 {"b1", 1, false, {10, 10, 10, 10}}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(elements[i].graphic->Name(), want[i].name);
    EXPECT_EQ(elements[i].depth, i);
    EXPECT_FLOAT_EQ(elements[i].alpha, want[i].alpha);
    EXPECT_EQ(elements[i].clipped, want[i].clipped);
    ExpectRect(elements[i].screenRect, want[i].screen);
  }
  ExpectRect(elements[1].clipRect, {100, 100, 400, 400});
  EXPECT_FLOAT_EQ(engine::CanvasGroup::GroupAlpha(a1), 0.25f);
}

}  // namespace
