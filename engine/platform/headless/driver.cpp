/*
 * Steps a scene with given frame times and adds up a simulated real clock, which it hands to the
 * scene before each step so that code run in the frame sees the new time.
 */
#include "engine/platform/headless/driver.h"

namespace engine::headless {

Driver::Driver(DriverConfig config)
    : config_(config), realTime_(config.startRealTime), scene_(std::make_unique<Scene>(config.scene)) {
  scene_->SetRealtimeSinceStartup(static_cast<float>(realTime_));
}

Driver::~Driver() {
  // The end of a headless run is a normal quit.
  scene_->Quit();
}

void Driver::Step() {
  double real = config_.realDeltaTime < 0 ? config_.deltaTime : config_.realDeltaTime;
  Step(config_.deltaTime, real);
}

void Driver::Step(double deltaTime, double realDeltaTime) {
  realTime_ += realDeltaTime;
  scene_->SetRealtimeSinceStartup(static_cast<float>(realTime_));
  scene_->Step(deltaTime, realDeltaTime);
  ++frames_;
}

void Driver::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

bool Driver::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Step();
    if (condition()) return true;
  }
  return false;
}

void Driver::RunFor(double seconds) {
  // The tiny margin absorbs rounding: ten steps of 0.1 add up to just under 1, and without it an
  // eleventh would run.
  double end = scene_->time().time + seconds;
  while (scene_->time().time + 1e-12 < end) Step();
}

}  // namespace engine::headless
