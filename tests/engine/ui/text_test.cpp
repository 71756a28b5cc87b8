// Text sizes from the scene's measurer: headless, a fixed advance per character.
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_module.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

struct TextTest : UiFixture {};

TEST_F(TextTest, HeadlessMeasuringGivesEveryCharacterHalfTheFontSize) {
  struct Case {
    const char* text;
    float width;  // of the rectangle
    engine::HorizontalWrapMode wrap;
    float preferredWidth, preferredHeight;
  };
  using engine::HorizontalWrapMode;
  const Case cases[] = {
      {"HELLO", 500, HorizontalWrapMode::Wrap, 50, 20},
      {"AB\nCDEF", 500, HorizontalWrapMode::Wrap, 40, 40},
      {"", 500, HorizontalWrapMode::Wrap, 0, 20},
      {"ABCDEFGHIJ", 45, HorizontalWrapMode::Wrap, 100, 60},  // four to a line
      {"ABCDEFGHIJ", 45, HorizontalWrapMode::Overflow, 100, 20},
      {"caf\xC3\xA9", 500, HorizontalWrapMode::Wrap, 40, 20},  // one character, two bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GameObject& o = Box("label", {0, 0, c.width, 100});
    auto& text = o.AddComponent<engine::Text>();
    text.text = c.text;
    text.fontSize = 20;
    text.horizontalOverflow = c.wrap;
    EXPECT_FLOAT_EQ(text.PreferredWidth(), c.preferredWidth);
    EXPECT_FLOAT_EQ(text.PreferredHeight(), c.preferredHeight);
  }
}

TEST_F(TextTest, ABackendsMeasurerReplacesTheHeadlessOne) {
  // Advances a full font size per byte, twice the headless advance, so the result tells which
  // measurer was used.
  struct Wide : engine::TextMeasurer {
    Vector2 Measure(std::string_view text, int fontSize, float, float, engine::FontStyle) const override {
      return {static_cast<float>(text.size() * fontSize), static_cast<float>(fontSize)};
    }
  };
  GameObject& o = scene.CreateObject("label", &canvasObject.transform());
  auto& text = o.AddComponent<engine::Text>();
  text.text = "ABC";
  // Swapped in after the text exists: the next measurement has to use it without the text being
  // touched.
  scene.Module<engine::UiModule>().SetTextMeasurer(std::make_shared<Wide>());
  // The font size is left at its default of 14, so three characters give 42 here and 21 headless.
  EXPECT_FLOAT_EQ(text.PreferredWidth(), 3 * 14);
  scene.Module<engine::UiModule>().SetTextMeasurer(nullptr);
  EXPECT_FLOAT_EQ(text.PreferredWidth(), 3 * 7) << "none given: the headless measurer again";
}

}  // namespace
