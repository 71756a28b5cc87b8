// Anchors, pivot, anchored position, size delta and offsets, and the Transform they drive.
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/rect_transform_utility.h"

#include "ui_fixture.h"

namespace {

using engine::Vector3;
using namespace uitest;

// A 400 x 200 panel with its lower left corner at (100, 100) on a 1080 x 1920 screen.
struct RectTransformTest : UiFixture {
  // Initialised after the UiFixture base, so the canvas is complete by then. Box gives it a pivot
  // of (0, 0), so its local origin and its centre of rotation are its lower left corner; its upper
  // right corner is at (500, 300).
  GameObject& panel = Box("panel", {100, 100, 400, 200});
  // Anchors are fractions of the panel, and the size delta is added to the span between them:
  // anchors 0 to 1 with a delta of (-20, -40) give 380 x 160.
  RectTransform& Child(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchored, Vector2 sizeDelta) {
    GameObject& o = scene.CreateObject("child", &panel.transform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(sizeDelta);
    rt.SetAnchoredPosition(anchored);
    return rt;
  }
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect screen;
  };
  // The pivot lands at the anchor point plus the anchored position, and the rectangle extends from
  // there. For the upper right corner: anchor (500, 300), pivot (490, 295), less the size of 50 x
  // 30 gives (440, 265). For the bottom strip the width is 400 - 100 = 300 about x = 300, so it
  // starts at 150, and 10 above the panel's bottom is 110.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {250, 150, 100, 100}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100, 400, 200}},
      {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 120, 380, 160}},
      {"upper right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {50, 30}, {440, 265, 50, 30}},
      {"pivot on the right", {0, 0}, {0, 0}, {1, 0}, {60, 0}, {50, 50}, {110, 100, 50, 50}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-100, 40}, {150, 110, 300, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rt = Child(c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
    // No frame has run since the setters, so the rectangle has to be up to date as soon as it is
    // read.
    ExpectRect(rt.ScreenRect(), c.screen);
    Rect local = rt.Rect();
    // The canvas scale is 1 on this screen, so local and screen sizes agree: a centred pivot on a
    // width of 100 gives a local x of -50.
    EXPECT_NEAR(local.x, -c.pivot.x * c.screen.width, 1e-3f) << "the pivot is the local origin";
    EXPECT_NEAR(local.y, -c.pivot.y * c.screen.height, 1e-3f);
    EXPECT_EQ(rt.AnchoredPosition(), c.anchored);
    auto corners = rt.WorldCorners();
    EXPECT_NEAR(corners[2].x, c.screen.xMax(), 1e-3f) << "upper right corner";
    EXPECT_NEAR(corners[2].y, c.screen.yMax(), 1e-3f);
    scene.Destroy(rt.gameObject());
    driver.Step();
  }
}

TEST_F(RectTransformTest, OffsetsMoveOneEdgeAndKeepTheOther) {
  // Stretched over the whole panel with no inset, so both offsets start at zero. Offsets are
  // measured from the anchors to the lower left and upper right corners.
  RectTransform& content = Child({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Reserve a 60 unit strip at the bottom, as for a banner.
  content.SetOffsetMin({content.OffsetMin().x, 60});
  // Writing the upper offset back with its x unchanged must not disturb the bottom edge just
  // raised to 160.
  content.SetOffsetMax({content.OffsetMax().x, 0});
  ExpectRect(content.ScreenRect(), {100, 160, 400, 140});
  EXPECT_EQ(content.OffsetMin(), (Vector2{0, 60}));
  EXPECT_EQ(content.OffsetMax(), (Vector2{0, 0}));
  content.SetOffsetMin({0, 0});
  ExpectRect(content.ScreenRect(), {100, 100, 400, 200});

  // An off-centre pivot shows that the offsets allow for it: 40 - 0.25 * 20 = 35 and 50 - 0.5 * 10
  // = 45, with the upper corner a full size further on at (55, 55).
  RectTransform& box = Child({0, 0}, {0, 0}, {0.25f, 0.5f}, {40, 50}, {20, 10});
  EXPECT_EQ(box.OffsetMin(), (Vector2{35, 45}));
  EXPECT_EQ(box.OffsetMax(), (Vector2{55, 55}));
  // Moving the right edge from 55 to 75 widens the box to 40. The left edge can stay at 35 only if
  // the pivot moves as well, to 35 + 0.25 * 40 = 45.
  box.SetOffsetMax({75, 55});
  EXPECT_EQ(box.SizeDelta(), (Vector2{40, 10}));
  EXPECT_EQ(box.OffsetMin(), (Vector2{35, 45}));

  box.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
  EXPECT_FLOAT_EQ(box.Rect().height, 30);
  // The anchors already span the panel's 400, so a width of 100 has to be stored as a delta of 100
  // - 400 = -300.
  content.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(content.Rect().width, 100);
  EXPECT_FLOAT_EQ(content.SizeDelta().x, -300);
}

TEST_F(RectTransformTest, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
  RectTransform& corner = Child({1, 1}, {1, 1}, {1, 1}, {-10, -5}, {50, 30});
  driver.Step();
  // No step follows on purpose. The panel's upper right corner goes to (700, 400), and the child's
  // pivot keeps its distance of (-10, -5) from it.
  panel.GetComponent<RectTransform>()->SetSizeDelta({600, 300});
  // Read through the Transform: the resize placed the child at once.
  Vector3 p = corner.transform().Position();
  EXPECT_FLOAT_EQ(p.x, 100 + 600 - 10);
  EXPECT_FLOAT_EQ(p.y, 100 + 300 - 5);
  EXPECT_EQ(corner.AnchoredPosition(), (Vector2{-10, -5}));
}

TEST_F(RectTransformTest, TheTransformWritesThroughAsAnAnchoredPosition) {
  RectTransform& box = Child({0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50});
  Vector3 lp = box.transform().LocalPosition();
  // x and y are shared with the anchored position, so the move by (7, 3) turns (10, 20) into (17,
  // 23).
  box.transform().SetLocalPosition(lp + Vector3{7, 3, 2});
  EXPECT_EQ(box.AnchoredPosition(), (Vector2{17, 23}));
  EXPECT_FLOAT_EQ(box.transform().LocalPosition().z, 2) << "z stays the Transform's";
  ExpectRect(box.ScreenRect(), {117, 123, 50, 50});

  // Moving to another parent, keeping its place on the screen.
  GameObject& other = Box("other", {500, 600, 300, 300});
  // With true the box keeps its place in the world, so its anchored position has to be worked out
  // again from the new parent's lower left corner: 117 - 500 = -383 and 123 - 600 = -477.
  box.transform().SetParent(&other.transform(), true);
  ExpectRect(box.ScreenRect(), {117, 123, 50, 50});
  EXPECT_NEAR(box.AnchoredPosition().x, 117 - 500, 1e-3f);
  EXPECT_NEAR(box.AnchoredPosition().y, 123 - 600, 1e-3f);
}

}  // namespace

namespace {

using engine::RectTransformUtility;

// Screen points in a rectangle's own plane: through its placement, rotation and scale,
// and at the canvas's scale; nothing on a world-space canvas, outside a canvas or edge-on.
TEST_F(RectTransformTest, ScreenPointsLandInTheRectanglesOwnSpace) {
  struct Case {
    const char* name;
    // May be empty, in which case the panel is tested as it was built.
    std::function<void(RectTransformTest&)> set;
    Vector2 screen;
    bool found;
    Vector2 local;
    bool inside;
  };
  // The angles are captured by value because the returned function runs after this call has ended.
  auto rotate = [](Vector3 euler) {
    return [euler](RectTransformTest& f) { f.panel.transform().SetLocalRotation(engine::Quaternion::Euler(euler)); };
  };
  // Points are taken from the panel's corner at (100, 100), and then rotation and scale are
  // undone. Turned by 90 degrees, the screen point (50, 150) is (-50, 50) from the corner, which
  // turns back to (50, 50). On the half-size screen (150, 100) first becomes (300, 200) in canvas
  // units and then (200, 100).
  const Case cases[] = {
      {"inside", nullptr, {300, 200}, true, {200, 100}, true},
      {"the lower left corner is in", nullptr, {100, 100}, true, {0, 0}, true},
      {"the upper right corner is out", nullptr, {500, 300}, true, {400, 200}, false},
      {"left of it", nullptr, {99, 150}, true, {-1, 50}, false},
      {"turned a quarter about z", rotate({0, 0, 90}), {50, 150}, true, {50, 50}, true},
      {"turned, what was inside is out", rotate({0, 0, 90}), {300, 200}, true, {100, -200}, false},
      {"scaled twice", [](RectTransformTest& f) { f.panel.transform().SetLocalScale({2, 2, 1}); }, {300, 200}, true,
       {100, 50}, true},
      {"a half-size screen", [](RectTransformTest& f) {
         f.scene.screen().width = 540;
         f.scene.screen().height = 960;
       },
       {150, 100}, true, {200, 100}, true},
      {"edge-on", rotate({0, 90, 0}), {300, 200}, false, {}, false},
      {"a world-space canvas",
       [](RectTransformTest& f) { f.canvas.renderMode = engine::Canvas::RenderMode::WorldSpace; }, {300, 200}, false,
       {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one panel, canvas and screen, so whatever the previous case changed is put
    // back first.
    panel.transform().SetLocalRotation(engine::Quaternion::identity());
    panel.transform().SetLocalScale({1, 1, 1});
    scene.screen() = engine::Screen{};
    canvas.renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    if (c.set) c.set(*this);
    driver.Step();
    const RectTransform& rect = *panel.GetComponent<RectTransform>();
    // A value that no case expects, so a call that reports success without writing the point fails
    // the checks below.
    Vector2 local{-7, -7};
    ASSERT_EQ(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, c.screen, local), c.found);
    if (c.found) {
      EXPECT_NEAR(local.x, c.local.x, 1e-3f);
      EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    }
    // Only the lower left of the two corners in the table counts as inside, so rectangles that
    // share an edge do not both claim a point on it.
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rect, c.screen), c.inside);
  }

  // Created without a parent, so there is no canvas above it to take a scale or render mode from.
  GameObject& loose = scene.CreateObject("no canvas");
  auto& rect = loose.AddComponent<RectTransform>();
  Vector2 local;
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {0, 0}, local));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {0, 0}));
}

}  // namespace
