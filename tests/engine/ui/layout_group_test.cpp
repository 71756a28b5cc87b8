// Layout groups: active children in child order, padding, spacing, alignment, sizing.
#include "engine/ui/vertical_layout_group.h"

#include <gtest/gtest.h>

#include "engine/ui/horizontal_layout_group.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

struct LayoutGroupTest : UiFixture {
  Rect ScreenRect(GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect(); }
};

TEST_F(LayoutGroupTest, AColumnSkipsInactiveChildrenAndFollowsChildOrder) {
  GameObject& list = Box("list", {0, 0, 300, 1000});
  auto& group = list.AddComponent<engine::VerticalLayoutGroup>();
  group.padding = {10, 20, 30, 40};
  group.spacing = 5;
  GameObject& a = Box("a", {0, 0, 100, 50}, &list);
  GameObject& b = Box("b", {0, 0, 80, 60}, &list);
  GameObject& c = Box("c", {0, 0, 120, 70}, &list);
  b.SetActive(false);
  driver.Step();
  ExpectRect(ScreenRect(a), {10, 920, 100, 50});
  ExpectRect(ScreenRect(c), {10, 845, 120, 70});
  EXPECT_EQ(group.PreferredSize(), (Vector2{150, 195}));

  b.SetActive(true);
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
    scene.Destroy(row);
    driver.Step();
  }
}

}  // namespace
