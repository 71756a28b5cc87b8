/*
 * Prints each frame's figures as they arrive and keeps them, so the summary can work out medians
 * and extremes once the run is over. Each figure of the summary is gathered from the kept lines
 * into its own list and reduced separately, so the medians in one summary may come from different
 * frames. The drawn flag picks the wording and the figures in both methods, and a run passes the
 * same value to both.
 */
#include "app/frame_report.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/core/format.h"

namespace haulhold::app {

namespace {

// Takes its list by value because sorting reorders it. An even count averages the two middle
// values: 1, 2, 4, 9 gives 3. An empty list gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

}  // namespace

void FrameReport::Add(const FrameLine& l, bool drawn) {
  lines_.push_back(l);
  std::string text =
      drawn ? engine::Format("frame {0}: {1} draw calls, {2} triangles, {3} instances; build {4:F3} ms, in draw calls "
                             "{5:F3} ms, frame {6:F3} ms without the swap; step {7:F3} ms, swap {8:F3} ms",
                             l.frame, l.drawCalls, l.triangles, l.instances, l.buildMilliseconds,
                             l.drawCallMilliseconds, l.frameMilliseconds, l.stepMilliseconds, l.swapMilliseconds)
            : engine::Format("frame {0}: {1} instanced batches (not drawn), step {2:F3} ms", l.frame, l.drawCalls,
                             l.stepMilliseconds);
  std::printf("%s\n", text.c_str());
}

void FrameReport::PrintSummary(bool drawn) const {
  // With no lines, size() - 1 below would wrap round and min_element would have nothing to point
  // at.
  if (lines_.empty()) return;
  // The first frames upload meshes and build glyphs: the summary leaves them out.
  size_t skip = lines_.size() > 10 ? 5 : 0;
  // Never returns an empty list: 10 lines are all kept, while 11 lose the first 5 and leave 6.
  auto column = [&](const std::function<double(const FrameLine&)>& f) {
    std::vector<double> v;
    for (size_t i = skip; i < lines_.size(); ++i) v.push_back(f(lines_[i]));
    return v;
  };
  auto calls = column([](const FrameLine& l) { return l.drawCalls; });
  auto step = column([](const FrameLine& l) { return l.stepMilliseconds; });
  std::string text;
  if (drawn) {
    auto build = column([](const FrameLine& l) { return l.buildMilliseconds; });
    auto inCalls = column([](const FrameLine& l) { return l.drawCallMilliseconds; });
    auto frame = column([](const FrameLine& l) { return l.frameMilliseconds; });
    auto triangles = column([](const FrameLine& l) { return static_cast<double>(l.triangles); });
    // The frame range is made of positions in lines_, which match the frame numbers when frames
    // are added in order from 0.
    text = engine::Format(
        "Stats over frames {0} to {1}: draw calls {2} to {3}, {4} triangles; build {5:F3} ms median, {6:F3} ms "
        "slowest; in draw calls {7:F3} ms median; frame without the swap {8:F3} ms median; step {9:F3} ms median.",
        skip, lines_.size() - 1, *std::min_element(calls.begin(), calls.end()), Max(calls), Median(triangles),
        Median(build), Max(build), Median(inCalls), Median(frame), Median(step));
  } else {
    text = engine::Format("Stats over frames {0} to {1}: {2} instanced batches; step {3:F3} ms median, {4:F3} ms slowest.",
                          skip, lines_.size() - 1, Max(calls), Median(step), Max(step));
  }
  std::printf("%s\n", text.c_str());
}

}  // namespace haulhold::app
