#pragma once
// The start-up report of --stats and --verbose: how long each step took from main()
// to the end of the first frame (its swap), so a slow start says where it went.
#include <chrono>
#include <string>
#include <vector>

namespace haulhold::app {

class StartupReport {
 public:
  using Clock = std::chrono::steady_clock;

  StartupReport() : begin_(Clock::now()), lap_(begin_) {}

  // A step measured elsewhere that took `milliseconds` since the last one ended, with
  // what it holds in `detail`; the next lap starts where it ended.
  void Add(std::string step, double milliseconds, std::string detail = {});
  // A step of the time since the last one ended.
  void Lap(std::string step, std::string detail = {});
  // A line under the last step.
  void Note(std::string line);
  // Time since the last step ended, left out of the report (a frame's wait for its cap).
  void Skip(double milliseconds) { skipped_ += milliseconds; }
  double TotalMilliseconds() const;

  void Print() const;

 private:
  struct Line {
    std::string step;
    double milliseconds;
    std::string detail;
    bool note;
  };
  Clock::time_point begin_, lap_;
  double skipped_ = 0;
  std::vector<Line> lines_;
};

}  // namespace haulhold::app
