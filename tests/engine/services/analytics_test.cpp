/*
 * Checks that analytics appends one JSON object per line to a file in the storage folder and copes
 * when the disk refuses. Each test points the scene's Storage module at a temporary folder, sends
 * reports through the Analytics module and reads the file back with Reports. Failures are forced
 * by putting a folder where the file belongs or by lowering the process's file size limit, and are
 * then looked for in the captured log.
 */
#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <sstream>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/storage_module.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

class AnalyticsTest : public testing::Test {
 protected:
  // A missing file gives no reports. A line that does not parse fails the test but still adds a
  // null entry, so the count matches the lines.
  std::vector<Json> Reports() {
    std::vector<Json> out;
    std::istringstream lines(engine::ReadWholeFile(file).value_or(""));
    for (std::string line; std::getline(lines, line);) {
      std::optional<Json> json = engine::ParseJson(line);
      EXPECT_TRUE(json.has_value()) << line;
      out.push_back(json.value_or(Json()));
    }
    return out;
  }

  hh_test::TempFolder dir;
  // Built from `dir`, so it has to be declared after it.
  fs::path file = dir / "analytics.jsonl";
};

TEST_F(AnalyticsTest, EachReportIsOneJsonLine) {
  {
    engine::Scene scene;
    scene.AddModule<engine::Storage>(dir.Path());
    auto& analytics = scene.Module<engine::Analytics>();
    // 12.3f widened to double is about 12.3000002, so the comparison with 12.3 below holds only if
    // the time is written in short decimal form.
    scene.SetRealtimeSinceStartup(12.3f);
    analytics.LevelStarted("7");
    scene.SetRealtimeSinceStartup(40.25f);
    analytics.LevelFinished(true, 0, "7");
    analytics.LevelFinished(false, 3, "8", Json{{"reason", "lost"}});
  }
  const std::vector<Json> expected = {
      {{"event", "level_start"}, {"level", "7"}, {"realtime", 12.3}},
      {{"event", "level_finish"}, {"level", "7"}, {"completed", true}, {"score", 0}, {"extra", Json::object()},
       {"realtime", 40.25}},
      {{"event", "level_finish"}, {"level", "8"}, {"completed", false}, {"score", 3},
       {"extra", {{"reason", "lost"}}}, {"realtime", 40.25}},
  };
  EXPECT_EQ(Reports(), expected);

  // A later run adds to the file.
  engine::Scene next;
  next.AddModule<engine::Storage>(dir.Path());
  next.Module<engine::Analytics>().LevelStarted("9");
  std::vector<Json> all = Reports();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0], expected[0]);
  EXPECT_EQ(all[3]["level"], "9");
}

TEST_F(AnalyticsTest, FailingWritesWarnOncePerStreak) {
  engine::LogCapture log;
  engine::Scene scene;
  scene.AddModule<engine::Storage>(dir.Path());
  auto& analytics = scene.Module<engine::Analytics>();
  auto warnings = [&] { return log.Count(file.string(), engine::LogLevel::Warning); };

  fs::create_directory(file);  // nothing can be appended to a folder
  analytics.LevelStarted("1");
  // Second failure of the same streak, which must stay silent.
  analytics.LevelFinished(true, 0, "1");
  EXPECT_EQ(warnings(), 1);

  fs::remove(file);
  // This write succeeds and ends the streak, so the next failure warns again.
  analytics.LevelStarted("2");
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(Reports().size(), 1u);

  fs::remove(file);
  fs::create_directory(file);
  analytics.LevelStarted("3");
  EXPECT_EQ(warnings(), 2);
  EXPECT_EQ(log.Records().size(), 2u);
}

// A disk that fills up in the middle of a line: the part written is taken back, so the
// file stays one whole report per line.
TEST_F(AnalyticsTest, CutShortLineIsTakenBack) {
  engine::LogCapture log;
  engine::Scene scene;
  scene.AddModule<engine::Storage>(dir.Path());
  auto& analytics = scene.Module<engine::Analytics>();
  analytics.LevelStarted("1");
  const auto size = fs::file_size(file);

  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error instead.
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit saved = limit;
  // Leaves room for ten more bytes, less than one report, so the line is cut partway.
  limit.rlim_cur = size + 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  analytics.LevelFinished(true, 0, "1");
  // Restored before the checks, since the limit holds for all files this process writes.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(fs::file_size(file), size);
  EXPECT_EQ(log.Count("File too large", engine::LogLevel::Warning), 1);

  analytics.LevelStarted("2");
  std::vector<Json> reports = Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1]["level"], "2");
}

}  // namespace
