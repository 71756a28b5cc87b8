/*
 * Measures how winnable each level template is: plays templates over a range of seeds, reduces the
 * results to a win rate and timings, holds them against a target band, then prints a table and
 * draws an SVG chart. RunBalanceCommand parses the words and RunBalance lists one job per template
 * and seed. The jobs go through PlayHere or, with more than one process, PlayForked; both return
 * one optional result per job, at the job's index. That order is kept to the end, so Summarise can
 * tell a seed from a position. BalanceTable and BalanceChart work from the finished summaries.
 */
#include "app/balance_command.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "app/svg_writer.h"
#include "engine/core/log.h"
#include "scene/level_loader.h"

namespace haulhold::app {

namespace {

// ---- statistics

double Median(std::vector<double> v) {
  // Sorts its own copy, so the caller's order stays. The list must not be empty, since the even
  // branch would then index before its start. With {3, 1, 2, 10} the middle pair is 2 and 3, which
  // gives 2.5.
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The nearest-rank percentile: the smallest value with at least `share` of them at or below it.
double Percentile(std::vector<double> v, double share) {
  std::sort(v.begin(), v.end());
  // Ranks count from 1: for 20 wins and 0.9 the rank is 18, so index 17 is read; for 5 wins 4.5
  // rounds up to 5, the slowest. The clamp needs at least one value, as its lower end of 1 may not
  // exceed its upper end.
  size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

std::string Fixed(double v, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

std::string Percent(double share) { return Fixed(share * 100, 0) + "%"; }
std::string Seconds(double s) { return Fixed(s, 1) + " s"; }
std::string Band(double low, double high, bool percent) {
  return percent ? Fixed(low * 100, 0) + "-" + Fixed(high * 100, 0) + "%" : Fixed(low, 0) + "-" + Fixed(high, 0) + " s";
}

// A share compared with a band's end as the file writes it, so 19 of 20 meets 0.95.
bool Below(double share, float bound) { return share < static_cast<double>(bound) - 1e-6; }
// The same slack at the upper end: 0.9f is stored slightly under 0.9, so without it 18 wins of 20
// would count as above a bound of 0.9.
bool Above(double share, float bound) { return share > static_cast<double>(bound) + 1e-6; }

// ---- playing, in this process or in several

struct Job {
  std::string level;
  uint64_t seed = 0;
};

// Plays the jobs one after another. A run that PlayOnce refuses leaves its slot empty and its
// reason is dropped; RunBalance reports the empty slot by level and seed.
std::vector<std::optional<BalanceRun>> PlayHere(const GameData& game, const std::vector<Job>& jobs, double limit) {
  std::vector<std::optional<BalanceRun>> runs(jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    BalanceRun run;
    std::string error;
    if (PlayOnce(game, jobs[i].level, jobs[i].seed, limit, run, error)) runs[i] = run;
  }
  return runs;
}

// A pipe may take part of the text at a time, so the rest is offered again until all is through.
// After a failure other than an interruption the line lacks its newline, and the reader does not
// take it for a result.
void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Each child plays every `processes`-th job and writes "index run" lines to its pipe;
// a scene and its statics live in one process only, so no two runs meet.
std::vector<std::optional<BalanceRun>> PlayForked(const GameData& game, const std::vector<Job>& jobs, int processes,
                                                  double limit, std::string& error) {
  std::vector<std::optional<BalanceRun>> runs(jobs.size());
  struct Child {
    pid_t pid;
    int fd;
    std::string pending;
  };
  std::vector<Child> children;
  // Text still waiting in stdio buffers would be copied into each child and could come out twice.
  std::fflush(nullptr);
  for (int k = 0; k < processes; ++k) {
    int fds[2];
    // After a failure here or in fork no more children are started, but those already running are
    // still read and reaped below before the error goes back.
    if (pipe(fds) != 0) {
      error = std::string("cannot make a pipe: ") + std::strerror(errno);
      break;
    }
    pid_t pid = fork();
    if (pid < 0) {
      error = std::string("cannot start a process: ") + std::strerror(errno);
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (pid == 0) {
      close(fds[0]);
      for (const Child& c : children) close(c.fd);
      // With 3 processes and 8 jobs, child 1 plays jobs 1, 4 and 7. Each index falls to exactly
      // one child, so no two children fill the same slot.
      for (size_t i = static_cast<size_t>(k); i < jobs.size(); i += static_cast<size_t>(processes)) {
        BalanceRun run;
        std::string why;
        if (PlayOnce(game, jobs[i].level, jobs[i].seed, limit, run, why))
          WriteAll(fds[1], std::to_string(i) + " " + ToLine(run) + "\n");
      }
      close(fds[1]);
      // _exit leaves out the exit handlers and stdio flushing that belong to the parent's copied
      // state. The status is 0 even if runs failed, since the parent judges by the lines it
      // received.
      _exit(0);
    }
    // The parent has to drop its write end, or read would not report the end of the pipe after the
    // child exits. Doing it before the next fork also keeps later children from inheriting it.
    close(fds[1]);
    children.push_back({pid, fds[0], {}});
  }

  std::vector<pollfd> polls;
  for (const Child& c : children) polls.push_back({c.fd, POLLIN, 0});
  size_t open = children.size();
  while (open > 0) {
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      error = std::string("cannot wait for the runs: ") + std::strerror(errno);
      break;
    }
    for (size_t k = 0; k < polls.size(); ++k) {
      // A hang-up sets revents even though POLLIN alone was asked for, so a pipe whose child has
      // ended also gets to the read below.
      if (polls[k].fd < 0 || polls[k].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(polls[k].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(polls[k].fd);
        // poll skips entries with a negative descriptor, so the array keeps its length and
        // polls[k] still belongs to children[k].
        polls[k].fd = -1;
        --open;
        continue;
      }
      std::string& pending = children[k].pending;
      pending.append(buffer, static_cast<size_t>(n));
      // A read may stop in the middle of a line or bring several. Whole lines are taken off the
      // front and the remainder waits for the next read; a remainder left when the pipe ends is
      // dropped.
      for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
        std::string line = pending.substr(0, eol);
        size_t space = line.find(' ');
        size_t index = 0;
        // Without a space, find gives npos, and the min keeps the range within the line; the test
        // below then rejects it.
        auto [end, ec] = std::from_chars(line.data(), line.data() + std::min(space, line.size()), index);
        BalanceRun run;
        if (ec == std::errc() && space != std::string::npos && index < runs.size() &&
            FromLine(line.substr(space + 1), run))
          runs[index] = run;
      }
    }
  }
  for (const Child& c : children) {
    int status = 0;
    while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return runs;
}

std::vector<std::string> TemplateNames(const GameData& game) {
  std::vector<std::string> names;
  for (const auto* list : {&game.starting, &game.random})
    for (const LevelData& level : *list) names.push_back(level.name);
  return names;
}

// The whole text must be a number: "20x" leaves the end pointer short and is refused, as are an
// empty text, a leading "+" and a value too large for an int. `out` changes on success alone.
bool ParseCount(const std::string& text, int min, int max, int& out) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

// Ranges and defaults are spelled out by hand here, so they have to be changed together with
// ParseBalanceArgs and BalanceOptions.
std::string BalanceUsage() {
  return "Usage: haulhold balance [--seeds N] [--template NAME] [--jobs N] [--assets DIR] [--verbose]\n"
         "\n"
         "Plays every level template of the catalogue (or the one named) with the autopilot over\n"
         "seeds 1 to N (default 20), headless, and prints a table per template: the share won, the\n"
         "median and 90th percentile game time to win, the median items carried per payment, how\n"
         "often a rival's territory reached the player's buildings, and bots found stuck. Writes\n"
         "the chart balance.svg in the current folder. Status 1 when a template breaks its target.\n"
         "\n"
         "  --seeds N        seeds 1 to N, 1 to 10000 (default 20)\n"
         "  --template NAME  only this template\n"
         "  --jobs N         play in N processes at once, 1 to 64 (default 4)\n"
         "  --assets DIR     read game.json and levels/ from DIR (default: the source tree's assets/)\n"
         "  --verbose        a line per run too: how it ended and how far the furthest rival had come\n";
}

// Works from left to right, so the last of a repeated option counts, and stops at the first error
// with earlier options already stored. --help does not end the parse: a bad word after it is still
// an error.
bool ParseBalanceArgs(const std::vector<std::string>& args, BalanceOptions& options, bool& help, std::string& error) {
  help = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i], value;
    bool inlineValue = false;
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    // Yields the text after "=" or else the next word, moving `i` on so the loop does not read
    // that word as an option. A leading dash does not matter: in "--jobs -3" the "-3" reaches
    // ParseCount, which refuses it by its range.
    auto take = [&]() {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--seeds") {
      if (!take()) return false;
      if (!ParseCount(value, 1, 10000, options.seeds)) {
        error = "--seeds expects a whole number from 1 to 10000, not '" + value + "'";
        return false;
      }
    } else if (arg == "--jobs") {
      if (!take()) return false;
      if (!ParseCount(value, 1, 64, options.jobs)) {
        error = "--jobs expects a whole number from 1 to 64, not '" + value + "'";
        return false;
      }
    } else if (arg == "--template") {
      if (!take()) return false;
      if (value.empty()) {
        error = "--template needs a name";
        return false;
      }
      options.level = value;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--assets") {
      if (!take()) return false;
      if (value.empty()) {
        error = "--assets needs a folder";
        return false;
      }
      options.assets = value;
    } else {
      error = "balance: unknown option '" + args[i] + "'";
      return false;
    }
  }
  return true;
}

// Reduces one template's runs to figures, then lists each way they miss the target, in the order
// the table's text gives them. An unfinished run counts in `runs` but not in `won`, so it lowers
// the win rate.
TemplateBalance Summarise(const std::string& name, bool starting, const std::optional<TargetData>& target,
                          const std::vector<BalanceRun>& runs) {
  TemplateBalance t;
  t.name = name;
  t.starting = starting;
  t.target = target.value_or(starting ? kStartingTarget : kRandomTarget);
  t.runs = static_cast<int>(runs.size());
  std::vector<double> wins, items, rivals;
  for (size_t i = 0; i < runs.size(); ++i) {
    const BalanceRun& run = runs[i];
    // Position 0 is seed 1, which holds as long as the caller passes the runs in seed order
    // without gaps.
    if (run.botStuck && t.stuckWhere.empty())
      t.stuckWhere = "seed " + std::to_string(i + 1) + ", at [" + Fixed(run.stuckX, 1) + ", " + Fixed(run.stuckZ, 1) + "]";
    if (run.end == BalanceRun::End::Won) wins.push_back(run.seconds);
    if (run.end == BalanceRun::End::Unfinished) ++t.unfinished;
    t.reached += run.reached ? 1 : 0;
    t.stuck += run.botStuck ? 1 : 0;
    // Payments of all runs go into one pool, so a run with many payments weighs more in the median
    // than one with few.
    for (int n : run.itemsPerPayment) items.push_back(n);
    rivals.push_back(run.rivalProgress);
  }
  if (!rivals.empty()) t.medianRivalProgress = Median(rivals);
  t.won = static_cast<int>(wins.size());
  // With no win the three times stay unset and their checks below are skipped, while the win rate
  // of 0 is still checked.
  if (!wins.empty()) {
    t.medianWin = Median(wins);
    t.p90Win = Percentile(wins, 0.9);
    t.fastestWin = *std::min_element(wins.begin(), wins.end());
  }
  if (!items.empty()) t.medianItemsPerPayment = Median(items);

  const TargetData& b = t.target;
  // WinRate gives 0 for no runs, so the rate checks ask for runs first and this stays the one
  // reason.
  if (t.runs == 0) t.broken.push_back("no run came to an end");
  if (t.runs > 0 && Below(t.WinRate(), b.winRateMin))
    t.broken.push_back("won " + Percent(t.WinRate()) + ", below its " + Percent(b.winRateMin));
  if (t.runs > 0 && Above(t.WinRate(), b.winRateMax))
    t.broken.push_back("won " + Percent(t.WinRate()) + ", above its " + Percent(b.winRateMax));
  if (t.medianWin && *t.medianWin < b.secondsMin)
    t.broken.push_back("median win " + Seconds(*t.medianWin) + ", under its " + Fixed(b.secondsMin, 0) + " s");
  if (t.p90Win && *t.p90Win > b.secondsMax)
    t.broken.push_back("90th percentile win " + Seconds(*t.p90Win) + ", over its " + Fixed(b.secondsMax, 0) + " s");
  // One quick seed is enough here, whatever the median: wins of 70 s with a single one at 29.5 s
  // break the template. The limit is shared by all templates, and a target cannot change it.
  if (t.fastestWin && *t.fastestWin < kFastestFairWin)
    t.broken.push_back("won in " + Seconds(*t.fastestWin) + ", under " + Fixed(kFastestFairWin, 0) + " s");
  if (t.stuck > 0)
    t.broken.push_back("a bot stood stuck in " + std::to_string(t.stuck) + (t.stuck == 1 ? " run" : " runs") +
                       " (first " + t.stuckWhere + ")");
  return t;
}

std::string BalanceTable(const std::vector<TemplateBalance>& templates, int seeds) {
  // The heading is the first row, so it takes part in the widths. The rows below must have as many
  // cells, because `widths` is sized from the heading.
  std::vector<std::vector<std::string>> rows = {{"template", "list", "won", "target", "median win", "p90 win",
                                                 "target", "items/payment", "reached", "rival at end", "stuck", "verdict"}};
  for (const TemplateBalance& t : templates) {
    const TargetData& b = t.target;
    rows.push_back({t.name, t.starting ? "starting" : "random", Percent(t.WinRate()),
                    Band(b.winRateMin, b.winRateMax, true), t.medianWin ? Seconds(*t.medianWin) : "-",
                    t.p90Win ? Seconds(*t.p90Win) : "-", Band(b.secondsMin, b.secondsMax, false),
                    t.medianItemsPerPayment ? Fixed(*t.medianItemsPerPayment, 1) : "-",
                    t.runs > 0 ? Percent(static_cast<double>(t.reached) / t.runs) : "-",
                    t.runs > 0 ? Percent(t.medianRivalProgress) : "-", std::to_string(t.stuck),
                    t.Holds() ? "holds" : "breaks"});
  }
  std::vector<size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows)
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  std::string out = "Balance over seeds 1 to " + std::to_string(seeds) +
                    ", the autopilot playing each template headless (won: share of seeds; wins timed in game "
                    "seconds; reached: runs in which a rival's territory took a building of the player's; rival "
                    "at end: the median of how far the furthest rival tower had come):\n\n";
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // Pads to the widest cell plus two spaces: in a column 4 wide, "95%" gets 3. The last cell
      // gets none, which avoids trailing blanks.
      if (c + 1 < row.size()) line += std::string(widths[c] - row[c].size() + 2, ' ');
    }
    out += line + "\n";
  }
  int breaking = 0;
  for (const TemplateBalance& t : templates) {
    if (t.Holds()) continue;
    ++breaking;
    std::string why;
    for (const std::string& reason : t.broken) why += (why.empty() ? "" : "; ") + reason;
    out += (breaking == 1 ? "\n" : "") + t.name + " breaks its target: " + why + ".\n";
  }
  if (breaking == 0)
    out += "\nEvery template holds its target.\n";
  else
    out += std::to_string(breaking) + " of " + std::to_string(templates.size()) + " templates break their targets.\n";
  if (!templates.empty()) {
    int unfinished = 0;
    for (const TemplateBalance& t : templates) unfinished += t.unfinished;
    if (unfinished > 0)
      out += std::to_string(unfinished) + " runs had not ended at the time limit; they count as not won.\n";
  }
  return out;
}

// Draws two panels, win rate above and time below, with one column per template. SVG's y grows
// downwards, so a larger value gets a smaller y and a rectangle starts at its band's upper end.
std::string BalanceChart(const std::vector<TemplateBalance>& templates, int seeds) {
  const double left = 70, column = 72, top = 70, panel = 150, gap = 70;
  const double width = left + column * static_cast<double>(std::max<size_t>(templates.size(), 1)) + 30;
  const double height = top + 2 * panel + gap + 90;
  // The time axis reaches at least 200 s and leaves a tenth of room above the highest band or 90th
  // percentile.
  double maxSeconds = 200;
  for (const TemplateBalance& t : templates) {
    maxSeconds = std::max(maxSeconds, static_cast<double>(t.target.secondsMax) * 1.1);
    if (t.p90Win) maxSeconds = std::max(maxSeconds, *t.p90Win * 1.1);
  }
  maxSeconds = std::ceil(maxSeconds / 60) * 60;
  const double rateTop = top, timeTop = top + panel + gap;
  auto rateY = [&](double share) { return rateTop + panel * (1 - share); };
  // Holds maxSeconds by reference, so it uses the value as rounded further down; drawing with it
  // before that point would use another scale.
  auto timeY = [&](double s) { return timeTop + panel * (1 - s / maxSeconds); };

  SvgWriter svg(width, height);
  svg.Rect(0, 0, width, height, "#ffffff");
  svg.Text(left, 24, "Balance: the autopilot over seeds 1 to " + std::to_string(seeds), 15);
  svg.Text(left, rateTop - 22, "share won, against its band", 11, SvgWriter::Anchor::Start, "#555555");
  svg.Text(left, timeTop - 22, "game time to win: median (dot) to 90th percentile, against its band", 11,
           SvgWriter::Anchor::Start, "#555555");
  const double right = width - 30;
  for (double share : {0.0, 0.5, 1.0}) {
    svg.Line(left, rateY(share), right, rateY(share), "#dddddd");
    svg.Text(left - 6, rateY(share) + 4, Fixed(share * 100, 0) + "%", 10, SvgWriter::Anchor::End);
  }
  const double tick = maxSeconds <= 600 ? 60 : 300;
  // Rounds up again so that the top grid line meets the panel's edge: 660 s with ticks of 300
  // becomes 900.
  maxSeconds = std::ceil(maxSeconds / tick) * tick;
  for (double s = 0; s <= maxSeconds + 1e-9; s += tick) {
    svg.Line(left, timeY(s), right, timeY(s), "#dddddd");
    svg.Text(left - 6, timeY(s) + 4, Fixed(s, 0) + " s", 10, SvgWriter::Anchor::End);
  }
  svg.Line(left, timeY(kFastestFairWin), right, timeY(kFastestFairWin), "#cc3333", 1, true);

  for (size_t i = 0; i < templates.size(); ++i) {
    const TemplateBalance& t = templates[i];
    const double x = left + column * (static_cast<double>(i) + 0.5);
    const char* colour = t.Holds() ? "#38a845" : "#e0453a";
    // The bands, then what the runs came to over them.
    svg.Rect(x - 22, rateY(t.target.winRateMax), 44, rateY(t.target.winRateMin) - rateY(t.target.winRateMax),
             "#2978ff", 0.15);
    svg.Rect(x - 10, rateY(t.WinRate()), 20, rateY(0) - rateY(t.WinRate()), colour);
    svg.Text(x, rateY(t.WinRate()) - 4, Percent(t.WinRate()), 10, SvgWriter::Anchor::Middle);
    svg.Rect(x - 22, timeY(t.target.secondsMax), 44, timeY(t.target.secondsMin) - timeY(t.target.secondsMax),
             "#2978ff", 0.15);
    if (t.medianWin && t.p90Win) {
      svg.Line(x, timeY(*t.medianWin), x, timeY(*t.p90Win), colour, 3);
      svg.Line(x - 6, timeY(*t.p90Win), x + 6, timeY(*t.p90Win), colour, 2);
      svg.Circle(x, timeY(*t.medianWin), 5, colour);
    }
    svg.Text(x + 4, timeTop + panel + 16, t.name, 11, SvgWriter::Anchor::End, "#222222", -35);
  }
  return svg.Document();
}

// Status 2 means that the command could not do its work, 1 that a template breaks its target. The
// table is printed before the chart is written, so a failed chart still leaves the table on `out`.
int RunBalance(const BalanceOptions& options, std::FILE* out, std::FILE* err) {
  Loaded<GameData> game = LoadGameData(options.assets);
  if (!game) {
    std::fprintf(err, "haulhold: balance: %s\n", game.error.Line().c_str());
    return 2;
  }
  std::vector<std::string> names = TemplateNames(*game.data);
  if (!options.level.empty()) {
    if (std::find(names.begin(), names.end(), options.level) == names.end()) {
      std::string list;
      for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
      std::fprintf(err, "haulhold: balance: there is no template '%s'; the templates are %s\n",
                   options.level.c_str(), list.c_str());
      return 2;
    }
    names = {options.level};
  }
  std::vector<Job> jobs;
  // All seeds of one template, then the next: with 20 seeds, job 20 is the second template's seed
  // 1.
  for (const std::string& name : names)
    for (int seed = 1; seed <= options.seeds; ++seed) jobs.push_back({name, static_cast<uint64_t>(seed)});

  // The game's own lines would drown the table; what goes wrong still shows.
  const engine::LogLevel was = engine::Log::TerminalLevel();
  // std::max leaves a level above Warning as it is. This comes before the fork so that the
  // children inherit it.
  engine::Log::SetTerminalLevel(std::max(was, engine::LogLevel::Warning));
  const int processes = std::min<int>(options.jobs, static_cast<int>(jobs.size()));
  std::string error;
  std::vector<std::optional<BalanceRun>> played =
      processes > 1 ? PlayForked(*game.data, jobs, processes, options.timeLimit, error)
                    : PlayHere(*game.data, jobs, options.timeLimit);
  // Put back before the error returns below, so that those paths do not leave the level changed.
  engine::Log::SetTerminalLevel(was);
  if (!error.empty()) {
    std::fprintf(err, "haulhold: balance: %s\n", error.c_str());
    return 2;
  }
  // One missing run stops the command, because leaving it out would shift the seed numbers in
  // Summarise and change the share won.
  for (size_t i = 0; i < jobs.size(); ++i)
    if (!played[i]) {
      std::fprintf(err, "haulhold: balance: the run of %s with seed %llu came to no result (its process ended first)\n",
                   jobs[i].level.c_str(), static_cast<unsigned long long>(jobs[i].seed));
      return 2;
    }

  if (options.verbose)
    for (size_t i = 0; i < jobs.size(); ++i) {
      const BalanceRun& run = *played[i];
      // In the order of BalanceRun::End, whose value is the index.
      static constexpr const char* kEnds[] = {"won", "lost", "not ended"};
      std::fprintf(out, "%s seed %llu: %s in %.1f s, the furthest rival at %s, %zu payments\n",
                   jobs[i].level.c_str(), static_cast<unsigned long long>(jobs[i].seed),
                   kEnds[static_cast<int>(run.end)], run.seconds, Percent(run.rivalProgress).c_str(),
                   run.itemsPerPayment.size());
    }
  std::vector<TemplateBalance> summaries;
  for (const std::string& name : names) {
    std::vector<BalanceRun> runs;
    for (size_t i = 0; i < jobs.size(); ++i)
      if (jobs[i].level == name) runs.push_back(*played[i]);
    bool starting = false;
    const LevelData* data = nullptr;
    for (const LevelData& level : game.data->starting)
      if (level.name == name) data = &level, starting = true;
    for (const LevelData& level : game.data->random)
      if (!data && level.name == name) data = &level;
    summaries.push_back(Summarise(name, starting, data ? data->target : std::nullopt, runs));
  }
  std::fputs(BalanceTable(summaries, options.seeds).c_str(), out);

  std::ofstream chart(options.chart, std::ios::binary | std::ios::trunc);
  chart << BalanceChart(summaries, options.seeds);
  // Closing first brings out errors in the last flush, which the test below then sees.
  chart.close();
  if (!chart) {
    std::fprintf(err, "haulhold: balance: cannot write the chart %s\n", options.chart.string().c_str());
    return 2;
  }
  std::fprintf(out, "The chart is in %s.\n", options.chart.string().c_str());
  bool holds = std::all_of(summaries.begin(), summaries.end(), [](const TemplateBalance& t) { return t.Holds(); });
  return holds ? 0 : 1;
}

int RunBalanceCommand(const std::vector<std::string>& args) {
  BalanceOptions options;
  bool help = false;
  std::string error;
  if (!ParseBalanceArgs(args, options, help, error)) {
    std::fprintf(stderr, "haulhold: %s\n\n%s", error.c_str(), BalanceUsage().c_str());
    return 2;
  }
  if (help) {
    std::printf("%s", BalanceUsage().c_str());
    return 0;
  }
  // Filled in after parsing, so a folder given with --assets wins over the one built in.
  if (options.assets.empty()) options.assets = HH_ASSETS_DIR;
  return RunBalance(options, stdout, stderr);
}

}  // namespace haulhold::app
