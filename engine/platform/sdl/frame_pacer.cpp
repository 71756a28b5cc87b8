/*
 * Works out what is left of a frame's period and sleeps the calling thread for it; a frame already
 * late gets zero, never a negative wait.
 */
#include "engine/platform/sdl/frame_pacer.h"

#include <thread>

namespace engine::sdl {

FramePacer::Clock::duration FramePacer::WaitFor(int targetFrameRate, int vSyncCount, Clock::time_point frameStart,
                                                Clock::time_point now) {
  if (vSyncCount > 0 || targetFrameRate <= 0) return Clock::duration::zero();
  // At 50 frames a second the period is 20 ms, so a frame that took 12 waits 8.
  auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
  auto due = frameStart + period;
  return due > now ? due - now : Clock::duration::zero();
}

void FramePacer::Wait(int targetFrameRate, int vSyncCount, Clock::time_point frameStart) {
  auto wait = WaitFor(targetFrameRate, vSyncCount, frameStart, Clock::now());
  if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace engine::sdl
