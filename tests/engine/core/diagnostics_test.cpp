// The engine's diagnostic state: debug lines, the log console, the decimal separator.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/culture.h"
#include "engine/core/debug_lines.h"
#include "engine/core/log.h"
#include "engine/core/log_console.h"
#include "engine/core/scene.h"
#include "engine/platform/headless/driver.h"
#include "tests/engine/core/comma_locale.h"

namespace {

engine::headless::DriverConfig EighthSecondFrames() {
  engine::headless::DriverConfig c;
  c.deltaTime = 0.125;
  return c;
}

TEST(DebugLines, LastTheirDurationInGameTimeAndAtLeastTheFrameTheyWereAddedIn) {
  engine::headless::Driver driver(EighthSecondFrames());
  driver.Step();
  auto& lines = driver.scene().Module<engine::DebugLines>();
  lines.Add({0, 0, 0}, {1, 0, 0}, engine::Color::red());         // this frame only
  lines.Add({0, 0, 0}, {0, 1, 0}, engine::Color::green(), 0.25f);  // two more frames
  ASSERT_EQ(lines.Lines().size(), 2u);
  EXPECT_EQ(lines.Lines()[1].to, engine::Vector3(0, 1, 0));
  EXPECT_EQ(lines.Lines()[1].color, engine::Color::green());
  driver.Step();
  ASSERT_EQ(lines.Lines().size(), 1u);
  EXPECT_EQ(lines.Lines()[0].color, engine::Color::green());
  driver.Step();
  EXPECT_EQ(lines.Lines().size(), 0u);
  EXPECT_FALSE(lines.IsVisible()) << "hidden until F3 (the window test shows the key)";
}

TEST(LogConsole, KeepsTheLastLinesOfEveryLevelAndAnOpenFlag) {
  engine::LogCapture quiet;
  engine::Scene scene;
  auto& console = scene.AddModule<engine::LogConsole>(3);
  for (int i = 0; i < 5; ++i) engine::Log::Debug(engine::Format("line {0}", i));
  engine::Log::Error("bad");
  ASSERT_EQ(console.Lines().size(), 3u);
  EXPECT_EQ(console.Lines().front().text, "line 3");
  EXPECT_EQ(console.Lines().back().level, engine::LogLevel::Error);
  EXPECT_FALSE(console.IsOpen()) << "closed until the developer menu opens it";
}

// The separator comes from the user's locale (read again once a set one is cleared),
// a set one wins over it, and a locale the machine lacks gives the point.
TEST(Culture, TheDecimalSeparatorIsTheUsersLocalesUnlessOneIsSet) {
  struct Case {
    const char* userLocale;
    const char* set;
    const char* separator;
  };
  const Case cases[] = {
      {"comma", "", ","}, {"C", "", "."}, {"xx_NOWHERE.UTF-8", "", "."}, {"comma", ".", "."}, {"C", ",", ","},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.userLocale) + " set '" + c.set + "'");
    hh_test::UserLocale user(c.userLocale);
    engine::Culture::SetDecimalSeparator(c.set);
    EXPECT_EQ(engine::Culture::DecimalSeparator(), c.separator);
  }
  engine::Culture::SetDecimalSeparator("");  // the next reader sees the real user's again
}

}  // namespace
