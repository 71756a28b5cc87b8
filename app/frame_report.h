#pragma once
// The --stats output: a line per frame and a summary over the run (medians and the
// slowest frame), so a measurement is one command.
#include <cstdint>
#include <vector>

namespace haulhold::app {

struct FrameLine {
  int frame = 0;
  int drawCalls = 0;
  int64_t triangles = 0;
  int instances = 0;
  double drawMilliseconds = 0;   // the scene's draw
  double buildMilliseconds = 0;  // draw plus the development views: the frame without the swap
  double stepMilliseconds = 0;   // the whole scene step
  double swapMilliseconds = 0;
};

class FrameReport {
 public:
  // Prints the frame's line; `drawn` tells a window run from a headless one.
  void Add(const FrameLine& line, bool drawn);
  void PrintSummary(bool drawn) const;

 private:
  std::vector<FrameLine> lines_;
};

}  // namespace haulhold::app
