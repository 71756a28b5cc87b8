// Text set with DejaVu Sans: what the measurer reports is what the glyphs cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/headless/driver.h"
#include "engine/text/font_family.h"
#include "engine/text/font_text_measurer.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"

namespace {

using engine::Font;
using engine::FontFamily;
using engine::LayOutText;
using engine::TextAnchor;
using engine::TextLayout;

// The tests share one font family, loaded once for the suite. If it is missing, the fatal check in
// SetUp keeps the test body from running, which matters because Regular() and Bold() dereference
// the face pointers unchecked.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fonts_ = FontFamily::LoadDejaVuSans(); }
  static void TearDownTestSuite() { fonts_ = {}; }
  void SetUp() override { ASSERT_TRUE(fonts_.IsLoaded()) << "fonts-dejavu-core is not installed"; }
  const Font& Regular() { return *fonts_.regular; }
  const Font& Bold() { return *fonts_.bold; }

  // The columns and rows that the laid-out glyphs cover when rasterised at `size`
  // pixels per em, relative to the block's top left.
  struct Ink {
    // The limits start inverted, so the first glyph with ink replaces all four. A layout without
    // ink leaves them inverted.
    int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20);
  };
  // The layout must have been made at the same size, because its positions are used unscaled. Each
  // line holds a range, first and count, into the glyph array shared by the whole layout.
  Ink InkOf(const Font& font, const TextLayout& layout, int size) {
    Ink ink;
    for (const auto& line : layout.lines)
      for (size_t i = line.first; i < line.first + line.count; ++i) {
        engine::GlyphBitmap g = font.Rasterize(layout.glyphs[i].codepoint, static_cast<float>(size));
        // A glyph without pixels, such as a space, must not stretch the box to its pen position.
        if (g.width == 0) continue;
        int x = static_cast<int>(std::lround(line.left + layout.glyphs[i].x)) + g.left;
        // Baselines are negative below the block's top, while rows count downwards. A baseline of
        // -46 with g.top at 36 puts the glyph's first row at 46 - 36 = 10.
        int y = static_cast<int>(std::lround(-line.baseline)) - g.top;  // rows down from the top
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x + g.width);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y + g.height);
      }
    return ink;
  }

  static FontFamily fonts_;
};

FontFamily TextLayoutTest::fonts_;

TEST_F(TextLayoutTest, CaptionsScaleWithTheirSizeAndTheInkFitsTheMeasure) {
  for (const char* caption : {"LEVEL 5", "+120", "BONUS LEVEL", "Claim x5", "12.50%"}) {
    SCOPED_TRACE(caption);
    // The last two arguments are the line spacing factor and the width to wrap at, where 0 means
    // no wrapping.
    TextLayout small = LayOutText(Bold(), std::string_view(caption), 20, 1, 0);
    TextLayout large = LayOutText(Bold(), std::string_view(caption), 50, 1, 0);
    ASSERT_EQ(small.lines.size(), 1u);
    // The sizes are 50 and 20, a ratio of 2.5. The tight tolerance holds only if advances are not
    // rounded to whole pixels at each size.
    EXPECT_NEAR(large.width, small.width * 2.5f, 1e-3f);
    // One line is the face's line height: DejaVu Sans's ascent and descent span 1.164 ems.
    EXPECT_NEAR(small.height, 20 * 1.1640625f, 0.01f);
    EXPECT_NEAR(large.height, 50 * 1.1640625f, 0.01f);
    // The block's top is at 0, so the first baseline lies one ascent below it and is negative.
    EXPECT_NEAR(small.lines[0].baseline, -20 * Bold().Ascent(), 1e-4f);

    // The glyphs drawn at 50 pixels lie inside the measured box, bearings aside.
    Ink ink = InkOf(Bold(), large, 50);
    // Ink may stick out sideways by about a pixel for rounding. The opposite limits, 6 columns on
    // the left and 8 on the right, catch a measure that is too wide for what is drawn.
    EXPECT_GE(ink.left, -1);
    EXPECT_LE(ink.left, 6);
    EXPECT_LE(ink.right, static_cast<int>(std::ceil(large.width)) + 1);
    EXPECT_GE(ink.right, static_cast<int>(large.width) - 8);
    EXPECT_GE(ink.top, 0);
    EXPECT_LE(ink.bottom, static_cast<int>(std::ceil(large.height)));
  }
}

TEST_F(TextLayoutTest, BoldIsWiderAndDigitsShareOneWidth) {
  TextLayout regular = LayOutText(Regular(), std::string_view("Claim x5"), 30, 1, 0);
  TextLayout bold = LayOutText(Bold(), std::string_view("Claim x5"), 30, 1, 0);
  EXPECT_GT(bold.width, regular.width * 1.05f);
  // Counters roll through the digits without jumping.
  EXPECT_FLOAT_EQ(LayOutText(Bold(), std::string_view("111"), 30, 1, 0).width,
                  LayOutText(Bold(), std::string_view("808"), 30, 1, 0).width);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndCutsWordsLongerThanTheLine) {
  const float single = LayOutText(Regular(), std::string_view("BONUS LEVEL"), 20, 1, 0).width;
  const float bonus = LayOutText(Regular(), std::string_view("BONUS"), 20, 1, 0).width;
  const float level = LayOutText(Regular(), std::string_view("LEVEL"), 20, 1, 0).width;
  // One unit less than the unwrapped width is enough to force a break at the only space.
  TextLayout wrapped = LayOutText(Regular(), std::string_view("BONUS LEVEL"), 20, 1.5f, single - 1);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  // The caption has 11 characters but the lines count 5 and 5: the space at the break belongs to
  // neither.
  EXPECT_EQ(wrapped.lines[0].count, 5u);
  EXPECT_EQ(wrapped.lines[1].count, 5u);
  EXPECT_FLOAT_EQ(wrapped.width, std::max(bonus, level));
  const float step = Regular().LineHeight() * 20 * 1.5f;
  EXPECT_NEAR(wrapped.lines[0].baseline - wrapped.lines[1].baseline, step, 1e-3f);
  // Line spacing applies to the last line too, so two lines are two full steps high, not one step
  // plus a bare line.
  EXPECT_NEAR(wrapped.height, 2 * step, 1e-3f);

  // There is no space to break at, so the word is cut between letters. Cuts fall on glyph edges,
  // so half the width may take more than two lines.
  TextLayout cut = LayOutText(Regular(), std::string_view("BONUS"), 20, 1, bonus / 2);
  EXPECT_GE(cut.lines.size(), 2u);
  for (const auto& line : cut.lines) EXPECT_LE(line.width, bonus / 2 + 1e-3f);

  TextLayout breaks = LayOutText(Regular(), std::string_view("+120\n\nx5"), 20, 1, 0);
  // Newlines break lines even with wrapping off, and two in a row keep an empty line between them.
  ASSERT_EQ(breaks.lines.size(), 3u);
  EXPECT_EQ(breaks.lines[1].count, 0u);
}

TEST_F(TextLayoutTest, PlacesLinesByAlignmentAndTruncatesWhatRunsOut) {
  const engine::Rect box(100, 50, 300, 80);
  struct Case {
    TextAnchor anchor;
    float left;    // fraction of the free width before the line
    float top;     // fraction of the free height above the block
  } cases[] = {{TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 1}};
  for (const Case& c : cases) {
    TextLayout l = LayOutText(Regular(), std::string_view("+120"), 24, 1, 0);
    // These are copied first because PlaceInRect changes the layout it is given.
    const float width = l.width, height = l.height;
    engine::PlaceInRect(l, Regular(), box, c.anchor, true);
    EXPECT_NEAR(l.lines[0].left, box.xMin() + (box.width - width) * c.left, 1e-3f);
    // Y grows upwards, so the top is measured down from yMax, 50 + 80 = 130. A block about 28 high
    // at the lower edge has its top at 130 - (80 - 28) = 78 and its bottom at 50.
    float top = box.yMax() - (box.height - height) * c.top;
    EXPECT_NEAR(l.lines[0].baseline, top - Regular().Ascent() * 24, 1e-3f);
  }
  // Four lines of 24 in 80 units: two fit; the first always stays, even in no room.
  TextLayout four = LayOutText(Regular(), std::string_view("a\nb\nc\nd"), 24, 1, 0);
  // At about 1.164 ems a line takes 27.9 units: two lines take 55.9, while three would take 83.8
  // of the 80 available.
  engine::PlaceInRect(four, Regular(), box, TextAnchor::UpperLeft, true);
  EXPECT_EQ(four.lines.size(), 2u);
  TextLayout none = LayOutText(Regular(), std::string_view("a\nb"), 24, 1, 0);
  engine::PlaceInRect(none, Regular(), {0, 0, 100, 5}, TextAnchor::UpperLeft, true);
  EXPECT_EQ(none.lines.size(), 1u);
  TextLayout overflow = LayOutText(Regular(), std::string_view("a\nb\nc\nd"), 24, 1, 0);
  // With the last argument false nothing is dropped, and the lines run past the box.
  engine::PlaceInRect(overflow, Regular(), box, TextAnchor::UpperLeft, false);
  EXPECT_EQ(overflow.lines.size(), 4u);
}

TEST_F(TextLayoutTest, TheMeasurerSizesCanvasTexts) {
  engine::headless::Driver driver;
  engine::Scene& scene = driver.scene();
  // Text components get their preferred sizes from the module's measurer, so the one with real
  // faces goes in before anything is measured.
  scene.Module<engine::UiModule>().SetTextMeasurer(std::make_shared<engine::FontTextMeasurer>(fonts_));
  engine::GameObject& canvas = scene.CreateObject("canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& label = scene.CreateObject("label", &canvas.transform());
  const float claim = LayOutText(Bold(), std::string_view("Claim"), 30, 1, 0).width;
  // Five units more than "Claim" leave room for that word but not for " x5" after it.
  engine::RectTransform::Of(label).SetSizeDelta({claim + 5, 100});
  auto& text = label.AddComponent<engine::Text>();
  text.text = "Claim x5";
  text.fontSize = 30;
  text.fontStyle = engine::FontStyle::Bold;
  // The preferred width is that of the unwrapped caption, even though the label is narrower; only
  // the preferred height takes the label's width into account.
  EXPECT_FLOAT_EQ(text.PreferredWidth(), LayOutText(Bold(), std::string_view("Claim x5"), 30, 1, 0).width);
  // As wide as "Claim": "Claim" and "x5" on two lines.
  EXPECT_NEAR(text.PreferredHeight(), 2 * Bold().LineHeight() * 30, 1e-3f);
}

// A broken sequence gives one U+FFFD as a whole, not one for each byte: the three bytes of the
// surrogate become a single mark. A byte that can't continue a sequence is decoded on its own, so
// "(" survives after \xE2.
TEST(Utf8, BrokenBytesBecomeOneReplacementEach) {
  // The literal "a\xFF" "b" is split because b is a hex digit and would otherwise be read as part
  // of the escape.
  struct Case {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"x5", U"x5"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xFF" "b", U"a\uFFFDb"},
      {"\xE2\x82", U"\uFFFD"},          // cut short at the end
      {"\xE2(b", U"\uFFFD(b"},          // broken by a plain byte, which stays
      {"\xC0\xAF", U"\uFFFD"},          // an overlong slash
      {"\xED\xA0\x80", U"\uFFFD"},      // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(engine::DecodeUtf8(c.in), c.out);
}

TEST(Font, AFileThatIsNoFontIsRefusedByName) {
  // The capture has to exist before the loads, or it would miss their errors.
  engine::LogCapture log;
  EXPECT_EQ(Font::Load("/nonexistent/face.ttf"), nullptr);
  // Bytes in memory have no path, so the name passed along is what the error message shows.
  EXPECT_EQ(Font::FromBytes({'n', 'o', 'p', 'e'}, "nope.ttf"), nullptr);
  EXPECT_EQ(log.Count("Font '/nonexistent/face.ttf'", engine::LogLevel::Error), 1);
  EXPECT_EQ(log.Count("Font 'nope.ttf': not a TrueType font.", engine::LogLevel::Error), 1);
  // A family without faces measures like the headless measurer.
  engine::FontTextMeasurer none({});
  // Without a face each letter counts as half the font size: 4 letters at size 10 are 4 x 5 = 20
  // wide, and the single line is 10 high.
  EXPECT_EQ(none.Measure("abcd", 10, 1, 0, engine::FontStyle::Normal), engine::Vector2(20, 10));
}

}  // namespace
