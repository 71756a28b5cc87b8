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
  double buildMilliseconds = 0;     // the engine's own work on the frame: walk, batch, pack, upload
  double drawCallMilliseconds = 0;  // inside the draw calls (the GL driver's work)
  double frameMilliseconds = 0;     // everything before the swap, the development views included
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
