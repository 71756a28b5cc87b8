// `haulhold balance`: what the runs of a template come to against its target, and the
// command end to end on two tiny templates: its table, its chart and its status, the
// same whether the runs are played here or in other processes.
#include "app/balance_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/xml_check.h"
#include "tests/support/assets.h"
#include "tests/support/temp_folder.h"

namespace {

using haulhold::app::BalanceRun;
using haulhold::app::Summarise;

// `won` wins in these game times, then `lost` losses.
std::vector<BalanceRun> Runs(std::vector<double> winTimes, int lost, std::vector<int> payments = {}) {
  std::vector<BalanceRun> runs;
  for (double s : winTimes) runs.push_back({BalanceRun::End::Won, s, payments, false, false, 0, 0, 0.5f});
  for (int i = 0; i < lost; ++i) runs.push_back({BalanceRun::End::Lost, 80, {}, true, false, 0, 0, 1});
  return runs;
}

TEST(BalanceTarget, ATemplateHoldsOnlyInsideItsBand) {
  std::vector<double> nineteen(19, 60.0), eighteen(18, 60.0);
  struct Case {
    const char* what;
    bool starting;
    std::vector<BalanceRun> runs;
    std::string broken;  // the first reason, "" when it holds
  } cases[] = {
      {"19 of 20 starting wins meet 95 %", true, Runs(nineteen, 1), ""},
      {"18 of 20 do not", true, Runs(eighteen, 2), "won 90%, below its 95%"},
      {"a random template never lost", false, Runs({70, 80, 90, 100}, 0), "won 100%, above its 90%"},
      {"a random one won too rarely", false, Runs({70}, 3), "won 25%, below its 60%"},
      {"wins too quick in the median", true, Runs({40, 42, 44, 60, 61}, 0), "median win 44.0 s, under its 45 s"},
      {"a tail too slow", false, Runs({70, 80, 90, 100, 100, 120, 130, 150, 190, 200}, 3),
       "90th percentile win 190.0 s, over its 180 s"},
      {"one win under half a minute", true, Runs({29, 60, 61, 62, 63}, 0), "won in 29.0 s, under 30 s"},
  };
  for (const Case& c : cases) {
    auto t = Summarise("x", c.starting, std::nullopt, c.runs);
    EXPECT_EQ(t.broken.empty() ? "" : t.broken.front(), c.broken) << c.what;
  }
  // The 90th percentile is the nearest rank: of ten, the ninth.
  auto tail = Summarise("x", false, std::nullopt, Runs({70, 80, 90, 100, 100, 120, 130, 150, 170, 200}, 3));
  EXPECT_EQ(*tail.p90Win, 170);
  EXPECT_EQ(*tail.medianWin, 110);
  EXPECT_TRUE(tail.Holds());

  // The file's band replaces the list's; stuck bots always break it.
  haulhold::TargetData anything{0, 1, 0, 3600};
  EXPECT_TRUE(Summarise("x", true, anything, Runs({}, 5)).Holds());
  auto stuck = Runs({60}, 0);
  stuck[0].botStuck = true;
  stuck[0].stuckX = 3;
  EXPECT_EQ(Summarise("x", true, anything, stuck).broken,
            std::vector<std::string>{"a bot stood stuck in 1 run (first seed 1, at [3.0, 0.0])"});
  EXPECT_EQ(*Summarise("x", true, anything, Runs({60, 61}, 0, {4, 9, 12})).medianItemsPerPayment, 9);
}

TEST(BalanceRuns, SurviveTheTripThroughALine) {
  BalanceRun run{BalanceRun::End::Lost, 123.456789, {7, 12, 3}, true, true, -4.5f, 17.25f, 0.75f};
  BalanceRun back;
  ASSERT_TRUE(haulhold::app::FromLine(haulhold::app::ToLine(run), back));
  EXPECT_EQ(back, run);
  for (const char* bad : {"", "3 1 0 0 0 0 0 0", "0 1 0 0 0 0 0 2 5", "0 1 0 0 0 0 0 1 5 junk"})
    EXPECT_FALSE(haulhold::app::FromLine(bad, back)) << bad;
}

// Two templates on small islands: "quick" is won in a few seconds (two wood lie by the
// spawn, its tower asks for two), which breaks the half-minute floor; "stalled" can be
// neither won nor lost (its towers ask for more than there is), which its own band
// allows.
constexpr const char* kQuick = R"({
  "island": {"width": 24, "depth": 30, "cornerRadius": 4},
  "spawn": {"position": [0, -8]},
  "buildings": [
    {"id": "q-blue", "kind": "tower", "fractions": ["Blue"], "position": [0, -11],
     "levels": [{"price": {"wood": 2}}, {}], "towerLevels": [0.3, 0.4], "areaScale": 40},
    {"id": "q-red", "kind": "tower", "fractions": ["Red"], "position": [0, 10],
     "levels": [{"price": {"wood": 40}}, {}], "towerLevels": [0.2, 0.3], "areaScale": 40}
  ],
  "bots": [{"fraction": "Red", "tower": "q-red", "position": [2, 8]}],
  "items": {"placed": [{"type": "wood", "position": [2, -7]}, {"type": "wood", "position": [-2, -6]}]}
})";

std::string Stalled() {
  auto level = nlohmann::json::parse(kQuick);
  level["buildings"][0]["levels"][0]["price"]["wood"] = 30;
  level["target"] = {{"winRate", {0, 0}}, {"seconds", {0, 3600}}};
  return level.dump();
}

// "overrun": Red's tower asks for one wood, its bot finds ten by its door, and its
// grown territory takes the player's house, which loses the level.
std::string Overrun() {
  auto level = nlohmann::json::parse(Stalled());
  level.erase("target");
  auto& red = level["buildings"][1];
  red["levels"][0]["price"]["wood"] = 1;
  red["towerLevels"] = {0.3, 1.2};
  level["buildings"].push_back({{"id", "o-house"}, {"kind", "building"}, {"fractions", {"Blue"}},
                                {"position", {4, -4}}, {"levels", {{{"price", {{"wood", 9}}}}, nlohmann::json::object()}}});
  level["items"]["scatter"] = {{{"type", "wood"}, {"count", 10}, {"center", {0, 10}}, {"radius", 4}, {"seed", 3}}};
  return level.dump();
}

class BalanceCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    auto game = nlohmann::json::parse(std::ifstream(hh_test::Assets() / "game.json"));
    game["catalogue"] = {{"starting", {"stalled.json"}}, {"random", {"quick.json", "overrun.json"}}};
    std::filesystem::create_directories(folder / "levels");
    std::ofstream(folder / "game.json") << game.dump();
    std::ofstream(folder / "levels" / "quick.json") << kQuick;
    std::ofstream(folder / "levels" / "stalled.json") << Stalled();
    std::ofstream(folder / "levels" / "overrun.json") << Overrun();
    options.assets = folder.Path();
    options.chart = folder / "balance.svg";
    options.seeds = 2;
    options.timeLimit = 20;
  }

  // The status, with what went to the output and the errors.
  int Run(std::string& out, std::string& err) {
    char *outText = nullptr, *errText = nullptr;
    size_t outSize = 0, errSize = 0;
    std::FILE* o = open_memstream(&outText, &outSize);
    std::FILE* e = open_memstream(&errText, &errSize);
    int status = haulhold::app::RunBalance(options, o, e);
    std::fclose(o);
    std::fclose(e);
    out.assign(outText, outSize);
    err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return status;
  }

  hh_test::TempFolder folder;
  haulhold::app::BalanceOptions options;
};

TEST_F(BalanceCommand, TablesEveryTemplateWritesTheChartAndFailsOnABrokenTarget) {
  options.jobs = 2;
  std::string out, err;
  EXPECT_EQ(Run(out, err), 1) << out << err;
  EXPECT_EQ(err, "");
  // The rows by their columns: template, list, won, target, median win, p90 win,
  // target, items/payment, reached, rival at end, stuck, verdict.
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    for (size_t at = 0; at < line.size();) {
      size_t gap = line.find("  ", at);
      cells.push_back(line.substr(at, gap - at));
      at = gap == std::string::npos ? line.size() : line.find_first_not_of(' ', gap);
    }
    if (cells.size() == 12) rows[cells[0]] = cells;
  }
  ASSERT_TRUE(rows.contains("stalled") && rows.contains("quick") && rows.contains("overrun")) << out;
  // Never won, what it carried paid in, nobody reached; its file's band allows that.
  EXPECT_EQ(rows["stalled"], (std::vector<std::string>{"stalled", "starting", "0%", "0-0%", "-", "-", "0-3600 s",
                                                        rows["stalled"][7], "0%", "0%", "0", "holds"}));
  EXPECT_NE(rows["stalled"][7], "-");
  const auto& quick = rows["quick"];
  EXPECT_EQ(std::vector<std::string>(quick.begin() + 1, quick.begin() + 4),
            (std::vector<std::string>{"random", "100%", "60-90%"}));
  EXPECT_EQ(quick[6], "60-180 s");
  EXPECT_EQ(quick[11], "breaks");
  // Lost every time to the rival's territory, which had come all the way.
  const auto& overrun = rows["overrun"];
  EXPECT_EQ(std::vector<std::string>(overrun.begin() + 2, overrun.begin() + 3), std::vector<std::string>{"0%"});
  EXPECT_EQ(std::vector<std::string>(overrun.begin() + 8, overrun.end()),
            (std::vector<std::string>{"100%", "100%", "0", "breaks"}));
  EXPECT_NE(out.find("quick breaks its target: won 100%, above its 90%; median win"), std::string::npos) << out;
  EXPECT_NE(out.find("under 30 s."), std::string::npos) << out;
  EXPECT_NE(out.find("2 of 3 templates break their targets."), std::string::npos) << out;
  EXPECT_NE(out.find("\n2 runs had not ended"), std::string::npos) << "the 2 seeds of stalled\n" << out;

  std::ifstream chart(options.chart);
  std::string svg((std::istreambuf_iterator<char>(chart)), std::istreambuf_iterator<char>());
  EXPECT_EQ(hh_test::XmlProblem(svg), "");
  EXPECT_NE(svg.find(">quick</text>"), std::string::npos);
  EXPECT_NE(svg.find(">stalled</text>"), std::string::npos);

  // Played in this process, the same runs give the same table.
  options.jobs = 1;
  std::string here, hereErr;
  EXPECT_EQ(Run(here, hereErr), 1);
  EXPECT_EQ(here, out);
}

TEST_F(BalanceCommand, OneTemplateByNameAndItsStatus) {
  options.level = "stalled";
  options.jobs = 1;
  std::string out, err;
  EXPECT_EQ(Run(out, err), 0) << out << err;
  EXPECT_EQ(out.find("quick"), std::string::npos);
  EXPECT_NE(out.find("Every template holds its target."), std::string::npos) << out;

  options.level = "nowhere";
  EXPECT_EQ(Run(out, err), 2);
  EXPECT_EQ(err, "haulhold: balance: there is no template 'nowhere'; the templates are stalled, quick, overrun\n");
  options.level.clear();
  options.assets = folder / "missing";
  EXPECT_EQ(Run(out, err), 2);
  EXPECT_NE(err.find("missing/game.json: cannot be read"), std::string::npos) << err;
}

TEST(BalanceArgs, ReadsItsOptionsAndNamesWhatItCannot) {
  haulhold::app::BalanceOptions options;
  bool help = false;
  std::string error;
  ASSERT_TRUE(haulhold::app::ParseBalanceArgs(
      {"--seeds", "5", "--template=ridge", "--jobs", "3", "--assets", "/a", "--verbose"}, options, help, error))
      << error;
  EXPECT_EQ(options.seeds, 5);
  EXPECT_EQ(options.level, "ridge");
  EXPECT_EQ(options.jobs, 3);
  EXPECT_EQ(options.assets, "/a");
  EXPECT_TRUE(options.verbose);
  EXPECT_FALSE(help);
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--seeds", "0"}, "--seeds expects a whole number from 1 to 10000, not '0'"},
      {{"--seeds=many"}, "--seeds expects a whole number from 1 to 10000, not 'many'"},
      {{"--jobs", "65"}, "--jobs expects a whole number from 1 to 64, not '65'"},
      {{"--template"}, "--template needs a value"},
      {{"--template="}, "--template needs a name"},
      {{"--fast"}, "balance: unknown option '--fast'"},
  };
  for (const Case& c : cases) {
    haulhold::app::BalanceOptions o;
    EXPECT_FALSE(haulhold::app::ParseBalanceArgs(c.args, o, help, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
