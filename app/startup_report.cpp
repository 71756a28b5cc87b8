/*
 * Gathers start-up steps in call order, with lap_ marking where the last step ended, so that a lap
 * is charged only for the time since then.
 */
#include "app/startup_report.h"

#include <cstdio>

namespace haulhold::app {

namespace {
double Milliseconds(StartupReport::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

void StartupReport::Add(std::string step, double milliseconds, std::string detail) {
  lines_.push_back({std::move(step), milliseconds, std::move(detail), false});
  // Moves the mark by the step's length, not to the present: a 30 ms step added 50 ms after the
  // mark leaves 20 ms for the next Lap.
  lap_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(milliseconds));
}

void StartupReport::Lap(std::string step, std::string detail) {
  Clock::time_point now = Clock::now();
  // Skipped time comes off one lap only: 40 ms with 10 skipped is recorded as 30, then the skip is
  // cleared.
  lines_.push_back({std::move(step), Milliseconds(now - lap_) - skipped_, std::move(detail), false});
  skipped_ = 0;
  lap_ = now;
}

void StartupReport::Note(std::string line) { lines_.push_back({std::move(line), 0, {}, true}); }

double StartupReport::TotalMilliseconds() const {
  double total = 0;
  for (const Line& l : lines_)
    if (!l.note) total += l.milliseconds;
  return total;
}

void StartupReport::Print() const {
  std::printf("Start-up: %.1f ms from main() to the first frame.\n", TotalMilliseconds());
  for (const Line& l : lines_) {
    if (l.note)
      std::printf("               %s", l.step.c_str());
    else
      std::printf("  %8.1f ms  %s", l.milliseconds, l.step.c_str());
    if (!l.detail.empty()) std::printf(" (%s)", l.detail.c_str());
    std::printf("\n");
  }
}

}  // namespace haulhold::app
