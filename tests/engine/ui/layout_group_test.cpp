// Layout groups: active children in child order, padding, spacing, alignment, sizing.
#include "engine/ui/vertical_layout_group.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

struct LayoutGroupTest : UiFixture {
  Rect ScreenRect(GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect(); }
};

// Screen y grows upwards, so a column fills from the top of its rectangle down and each later
// child has a smaller y.
TEST_F(LayoutGroupTest, AColumnSkipsInactiveChildrenAndFollowsChildOrder) {
  GameObject& list = Box("list", {0, 0, 300, 1000});
  auto& group = list.AddComponent<engine::VerticalLayoutGroup>();
  // The order is left, right, top, bottom. The first child's top is therefore at 1000 - 30 = 970
  // and its x is 10.
  group.padding = {10, 20, 30, 40};
  group.spacing = 5;
  GameObject& a = Box("a", {0, 0, 100, 50}, &list);
  GameObject& b = Box("b", {0, 0, 80, 60}, &list);
  GameObject& c = Box("c", {0, 0, 120, 70}, &list);
  b.SetActive(false);
  driver.Step();
  // a: 970 - 50 = 920. c follows directly, since the inactive b takes neither height nor spacing:
  // 920 - 5 - 70 = 845.
  ExpectRect(ScreenRect(a), {10, 920, 100, 50});
  ExpectRect(ScreenRect(c), {10, 845, 120, 70});
  // Width is the widest active child plus the side padding, 120 + 10 + 20 = 150. Height is 50 +
  // 70, one gap of 5 and 30 + 40 of padding, 195.
  EXPECT_EQ(group.PreferredSize(), (Vector2{150, 195}));

  b.SetActive(true);
  // The order is now c, a, b: 970 - 70 = 900, then 900 - 5 - 50 = 845, then 845 - 5 - 60 = 780.
  // With b back, the preferred height gains its 60 and a second gap of 5.
  c.transform().SetAsFirstSibling();
  driver.Step();
  ExpectRect(ScreenRect(c), {10, 900, 120, 70});
  ExpectRect(ScreenRect(a), {10, 845, 100, 50});
  ExpectRect(ScreenRect(b), {10, 780, 80, 60});
  EXPECT_EQ(group.PreferredSize(), (Vector2{150, 260}));
}

TEST_F(LayoutGroupTest, ARowAlignsOrSizesItsChildren) {
  struct Case {
    const char* name;
    engine::TextAnchor alignment;
    bool control;
    Rect first, second;
  };
  using engine::TextAnchor;
  // Unsized, the two children and the gap take 100 + 10 + 150 = 260 of the 600. Centred, they
  // start at (600 - 260) / 2 = 170, and each is centred in height by itself: (200 - 50) / 2 = 75
  // and (200 - 80) / 2 = 60. Sized by the row, each gets (600 - 10) / 2 = 295 and the full height,
  // which leaves the alignment no room to show.
  const Case cases[] = {
      {"upper left", TextAnchor::UpperLeft, false, {0, 150, 100, 50}, {110, 120, 150, 80}},
      {"middle centre", TextAnchor::MiddleCenter, false, {170, 75, 100, 50}, {280, 60, 150, 80}},
      {"lower right", TextAnchor::LowerRight, false, {340, 0, 100, 50}, {450, 0, 150, 80}},
      {"sized by the row", TextAnchor::LowerRight, true, {0, 0, 295, 200}, {305, 0, 295, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& row = Box("row", {0, 0, 600, 200});
    auto& group = row.AddComponent<engine::HorizontalLayoutGroup>();
    group.spacing = 10;
    group.childAlignment = c.alignment;
    group.childControlWidth = group.childControlHeight = c.control;
    GameObject& first = Box("first", {0, 0, 100, 50}, &row);
    GameObject& second = Box("second", {0, 0, 150, 80}, &row);
    driver.Step();
    ExpectRect(ScreenRect(first), c.first);
    ExpectRect(ScreenRect(second), c.second);
    // The row goes before the next case builds its own; the step lets the destruction land.
    scene.Destroy(row);
    driver.Step();
  }
}

// The pass lays out again only what changed: each change puts the column's active
// children where they belong by the frame after it (a destruction lands at the end of
// its frame), and a frame after that lays out nothing.
TEST_F(LayoutGroupTest, AColumnIsLaidOutAgainWhenSomethingItDependsOnChangesAndOnlyThen) {
  struct Case {
    const char* name;
    // The fixture is passed in so that a change can call Box or reach the scene and canvas, even
    // from a lambda that captures nothing.
    std::function<void(LayoutGroupTest&, GameObject& list, engine::VerticalLayoutGroup&)> change;
    std::vector<float> ys;  // the screen y of each active child afterwards, in child order
    // A destroyed child is still there when its frame is laid out, so that case needs a second
    // frame before the column closes up.
    int frames = 1;
  };
  auto child = [](GameObject& list, int i) -> GameObject& { return list.transform().GetChild(i)->gameObject(); };
  auto rect = [](GameObject& o) -> RectTransform& { return *o.GetComponent<RectTransform>(); };
  // Each case starts from heights 50, 60 and 70 with a spacing of 10 in a column 1000 high, which
  // puts the children at y 950, 880 and 800. With the first resized to 20, for example: 1000 - 20
  // = 980, 980 - 10 - 60 = 910, 910 - 10 - 70 = 830.
  const Case cases[] = {
      {"a child resized", [&](auto&, GameObject& l, auto&) { rect(child(l, 0)).SetSizeDelta({100, 20}); }, {980, 910, 830}},
      {"the spacing", [](auto&, GameObject&, auto& g) { g.spacing = 0; }, {950, 890, 820}},
      {"the padding", [](auto&, GameObject&, auto& g) { g.padding.top = 15; }, {935, 865, 785}},
      {"a child switched off", [&](auto&, GameObject& l, auto&) { child(l, 1).SetActive(false); }, {950, 870}},
      {"a child added in front",
       [](auto& t, GameObject& l, auto&) { t.Box("d", {0, 0, 100, 40}, &l).transform().SetAsFirstSibling(); },
       {960, 900, 830, 750}},
      {"a child destroyed", [&](auto& t, GameObject& l, auto&) { t.scene.Destroy(child(l, 0)); }, {940, 860}, 2},
      {"a child moved out",
       [&](auto& t, GameObject& l, auto&) { child(l, 1).transform().SetParent(&t.canvasObject.transform()); },
       {950, 870}},
      {"a child moved in front", [&](auto&, GameObject& l, auto&) { child(l, 2).transform().SetAsFirstSibling(); },
       {930, 870, 800}},
      {"a child moved by its anchored position",
       [&](auto&, GameObject& l, auto&) { rect(child(l, 2)).SetAnchoredPosition({40, 40}); }, {950, 880, 800}},
  };
  auto& ui = scene.Module<engine::UiModule>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& list = Box("list", {0, 0, 300, 1000});
    auto& group = list.AddComponent<engine::VerticalLayoutGroup>();
    group.spacing = 10;
    Box("a", {0, 0, 100, 50}, &list);
    Box("b", {0, 0, 100, 60}, &list);
    Box("c", {0, 0, 100, 70}, &list);
    driver.Step();
    EXPECT_FLOAT_EQ(ScreenRect(child(list, 2)).y, 800);
    // A frame without changes has to do no work at all; otherwise the count taken after the change
    // would prove nothing.
    driver.Step();
    EXPECT_EQ(ui.LastLayout().groupsApplied, 0);
    EXPECT_EQ(ui.LastLayout().rectanglesPlaced, 0);

    c.change(*this, list, group);
    // LastLayout is read after each step and added up, because the work may fall in either frame
    // of a two-frame case.
    int applied = 0;
    for (int f = 0; f < c.frames; ++f) {
      driver.Step();
      applied += ui.LastLayout().groupsApplied;
    }
    EXPECT_GT(applied, 0);
    std::vector<float> ys;
    // A child switched off keeps its place among the siblings, so it has to be left out here to
    // match the expected list.
    for (int i = 0; i < list.transform().ChildCount(); ++i)
      if (child(list, i).ActiveSelf()) ys.push_back(ScreenRect(child(list, i)).y);
    EXPECT_EQ(ys, c.ys);
    // Matters most for the child given an anchored position of (40, 40): the group has to bring
    // its x back to 0 as well as its y.
    EXPECT_FLOAT_EQ(ScreenRect(child(list, list.transform().ChildCount() - 1)).x, 0);
    driver.Step();
    EXPECT_EQ(ui.LastLayout().groupsApplied, 0);
    EXPECT_EQ(ui.LastLayout().rectanglesPlaced, 0);
    scene.Destroy(list);
    driver.Step();
  }
}

// A group sized by its parent's group lays its own children out at the new size, and a
// new screen size lays out the whole canvas.
TEST_F(LayoutGroupTest, NestedGroupsAndTheScreenFollowAChangeAboveThem) {
  GameObject& row = Box("row", {0, 0, 600, 200});
  auto& outer = row.AddComponent<engine::HorizontalLayoutGroup>();
  // The outer group sizes the column both ways, so the column's own 10 x 10 is overridden. The
  // inner group controls width only, so the cell keeps its height of 50 and sits at 200 - 50 =
  // 150.
  outer.childControlWidth = outer.childControlHeight = true;
  GameObject& column = Box("column", {0, 0, 10, 10}, &row);
  auto& inner = column.AddComponent<engine::VerticalLayoutGroup>();
  inner.childControlWidth = true;
  GameObject& cell = Box("cell", {0, 0, 10, 50}, &column);
  driver.Step();
  ExpectRect(ScreenRect(cell), {0, 150, 600, 50});

  // Only the outermost rectangle changes, yet one step has to carry the new size through both
  // groups: the cell becomes 400 wide and sits at 300 - 50 = 250.
  row.GetComponent<RectTransform>()->SetSizeDelta({400, 300});
  driver.Step();
  ExpectRect(ScreenRect(column), {0, 0, 400, 300});
  ExpectRect(ScreenRect(cell), {0, 250, 400, 50});

  auto& ui = scene.Module<engine::UiModule>();
  // A quiet frame first, so that the rectangles counted below are due to the new screen size.
  driver.Step();
  EXPECT_EQ(ui.LastLayout().rectanglesPlaced, 0);
  // Half the reference screen in both directions, so the cell's screen rectangle halves from {0,
  // 250, 400, 50} to {0, 125, 200, 25}.
  scene.screen().width = 540;
  scene.screen().height = 960;
  driver.Step();
  // The row, column and cell alone would make three.
  EXPECT_GT(ui.LastLayout().rectanglesPlaced, 3);
  ExpectRect(ScreenRect(cell), {0, 125, 200, 25});
}

}  // namespace
