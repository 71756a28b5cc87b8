#pragma once
// The frame-rate cap of the quality settings: with vertical sync off and a target frame
// rate above zero, each frame waits until 1 / rate seconds after the previous one began.
// With vertical sync on, the display paces the frames and the target is ignored.
#include <chrono>

namespace engine::sdl {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // How long to wait after a frame that began at `frameStart`, now being `now`.
  static Clock::duration WaitFor(int targetFrameRate, int vSyncCount, Clock::time_point frameStart,
                                 Clock::time_point now);
  // Sleeps that long.
  static void Wait(int targetFrameRate, int vSyncCount, Clock::time_point frameStart);
};

}  // namespace engine::sdl
