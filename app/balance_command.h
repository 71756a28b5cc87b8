#pragma once
// `haulhold balance [--seeds N] [--template NAME] [--jobs N] [--assets DIR]`: every
// level template of the catalogue (or the one named) played by the autopilot over
// seeds 1 to N, headless, in up to `jobs` processes at once; a table per template on
// the output, the chart in "balance.svg" in the current folder, and status 1 when a
// template breaks its target (2 when the command cannot run).
//
// A template's target is its file's "target", else its list's: starting templates won
// in 95 % of seeds or more, random ones in 60 to 90 %; the median game time to win at
// least the band's lower end and its 90th percentile at most its upper end (45-120 s
// starting, 60-180 s random). No template may be won in under kFastestFairWin seconds,
// and no bot may stand stuck.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/balance_run.h"
#include "scene/level_data.h"

namespace haulhold::app {

inline constexpr double kFastestFairWin = 30;
inline constexpr TargetData kStartingTarget{0.95f, 1, 45, 120};
inline constexpr TargetData kRandomTarget{0.6f, 0.9f, 60, 180};

struct BalanceOptions {
  int seeds = 20;
  std::string level;  // empty: every template
  int jobs = 4;
  std::filesystem::path assets;  // game.json and levels/
  std::filesystem::path chart = "balance.svg";
  double timeLimit = 600;  // game seconds; a run still going then counts as not won
  bool verbose = false;    // a line per run too
};

// The words after "balance". False, with the reason, when they are no such options;
// `help` is set for --help.
bool ParseBalanceArgs(const std::vector<std::string>& args, BalanceOptions& options, bool& help, std::string& error);
std::string BalanceUsage();

// What the runs of one template came to.
struct TemplateBalance {
  std::string name;
  bool starting = false;
  TargetData target;
  int runs = 0, won = 0, unfinished = 0, reached = 0, stuck = 0;
  std::optional<double> medianWin, p90Win, fastestWin;
  std::optional<double> medianItemsPerPayment;
  double medianRivalProgress = 0;
  std::vector<std::string> broken;  // how it breaks its target; empty when it holds
  std::string stuckWhere;           // the first run with a stuck bot: its seed and the place

  double WinRate() const { return runs > 0 ? static_cast<double>(won) / runs : 0; }
  bool Holds() const { return broken.empty(); }
};

// `runs` by seed, from 1.
TemplateBalance Summarise(const std::string& name, bool starting, const std::optional<TargetData>& target,
                          const std::vector<BalanceRun>& runs);
// The table, one row per template, and under it how each template that breaks its
// target breaks it.
std::string BalanceTable(const std::vector<TemplateBalance>& templates, int seeds);
// The chart as an SVG document: win rate and time to win per template, each against
// its band.
std::string BalanceChart(const std::vector<TemplateBalance>& templates, int seeds);

// Plays, prints the table to `out` (errors to `err`), writes the chart; the status.
int RunBalance(const BalanceOptions& options, std::FILE* out, std::FILE* err);
// From the command line: the words after "balance".
int RunBalanceCommand(const std::vector<std::string>& args);

}  // namespace haulhold::app
