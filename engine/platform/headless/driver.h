#pragma once
// The headless loop: a scene stepped with exact frame times and a simulated real
// clock, so runs repeat exactly. Tests, the autopilot and benchmarks drive it.
#include <functional>
#include <memory>

#include "engine/core/scene.h"

namespace engine::headless {

struct DriverConfig {
  double deltaTime = 1.0 / 64.0;  // game time per frame
  double realDeltaTime = -1;      // real time per frame; negative: the same as deltaTime
  double startRealTime = 0;       // real seconds since application start when the scene begins
  SceneConfig scene;
};

class Driver {
 public:
  explicit Driver(DriverConfig config = {});
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  Scene& scene() { return *scene_; }
  const DriverConfig& config() const { return config_; }

  // One frame with the configured times, or with these.
  void Step();
  void Step(double deltaTime, double realDeltaTime);
  void RunFrames(int frames);
  // Steps until `condition` holds after a frame; false if it still does not after
  // `maxFrames` frames.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames);
  // Steps frames until `seconds` of game time have passed.
  void RunFor(double seconds);

  double RealTime() const { return realTime_; }
  int FramesRun() const { return frames_; }

 private:
  DriverConfig config_;
  double realTime_;
  int frames_ = 0;
  std::unique_ptr<Scene> scene_;
};

}  // namespace engine::headless
