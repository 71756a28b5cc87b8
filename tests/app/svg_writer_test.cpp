// The SVG writer's documents are well-formed XML whatever their texts hold, and the
// balance chart is one of them.
#include "app/svg_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/balance_command.h"
#include "tests/app/xml_check.h"

namespace {

using haulhold::app::SvgWriter;

// Markup characters become entities, while tab and newline pass through. A control character turns
// into a space, and each byte that is not part of valid UTF-8 turns into one question mark, so the
// three bytes of the surrogate give three.
TEST(SvgWriter, EscapesWhatXmlCannotHoldAsItIs) {
  struct Case {
    std::string text, escaped;
  } cases[] = {
      {"plain", "plain"},
      {"a<b>&c", "a&lt;b&gt;&amp;c"},
      {"\"quoted\" 'too'", "&quot;quoted&quot; &apos;too&apos;"},
      {"bell\x07", "bell "},
      {"tab\tand\nline", "tab\tand\nline"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},       // UTF-8 stays
      {"bad\xff\xc3", "bad??"},              // bytes that are no character
      {"\xed\xa0\x80", "???"},               // a surrogate's encoding
  };
  for (const Case& c : cases) EXPECT_EQ(haulhold::app::EscapeXml(c.text), c.escaped) << c.text;
}

// Goes through the drawing calls, then checks the whole document for well-formedness and three
// attributes by their exact text.
TEST(SvgWriter, ADocumentOfEveryShapeIsWellFormed) {
  SvgWriter svg(200, 100);
  svg.Rect(0, 0, 200, 100, "#ffffff");
  svg.Rect(10, 10, 20, 30, "#2978ff", 0.25);
  svg.Line(0, 50, 200, 50, "#dddddd", 1, true);
  svg.Circle(40, 40, 5, "#e0453a");
  // The text mixes markup, quotes and an invalid byte, so the document parses only if Text escapes
  // what it is given. The rotation turns about the text's own position, hence 100 and 90 after the
  // angle.
  svg.Text(100, 90, "level <\"odd\"> & \xff", 11, SvgWriter::Anchor::Middle, "#222222", -35);
  std::string doc = svg.Document();
  EXPECT_EQ(hh_test::XmlProblem(doc), "") << doc;
  EXPECT_NE(doc.find("width=\"200\" height=\"100\""), std::string::npos);
  EXPECT_NE(doc.find("fill-opacity=\"0.25\""), std::string::npos);
  EXPECT_NE(doc.find("transform=\"rotate(-35 100 90)\""), std::string::npos);
}

// One template has a hostile name and a late win; the other has no runs and no win times.
TEST(BalanceChart, IsWellFormedWithAnyTemplateNamesAndNoRuns) {
  haulhold::app::TemplateBalance odd;
  odd.name = "a<b&\"c'\xfe";
  odd.runs = 4;
  odd.won = 3;
  odd.medianWin = 70;
  odd.p90Win = 400;  // beyond the band: the axis grows to hold it
  odd.target = haulhold::app::kRandomTarget;
  haulhold::app::TemplateBalance empty;
  empty.name = "nothing";
  empty.target = haulhold::app::kStartingTarget;
  // The second set is empty: a chart without templates must still be a complete document.
  for (const auto& set : std::vector<std::vector<haulhold::app::TemplateBalance>>{{odd, empty}, {}}) {
    std::string doc = haulhold::app::BalanceChart(set, 20);
    EXPECT_EQ(hh_test::XmlProblem(doc), "") << doc;
  }
  std::string doc = haulhold::app::BalanceChart({odd}, 20);
  EXPECT_NE(doc.find("a&lt;b&amp;&quot;c&apos;?"), std::string::npos);
  // The slowest win is 400 s, so a label at 480 s shows the axis was extended past it.
  EXPECT_NE(doc.find(">480 s<"), std::string::npos) << "the time axis reaches past the slowest";
}

}  // namespace
