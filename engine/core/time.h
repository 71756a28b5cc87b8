#pragma once
// The clocks of a running scene. Game time is scaled and clamped; real time is not.

namespace engine {

struct Time {
  double deltaTime = 0;           // game time of this frame (the fixed step inside fixed callbacks)
  double unscaledDeltaTime = 0;   // real time of this frame
  double time = 0;                // game time since the scene started
  double unscaledTime = 0;        // real time since the scene started
  float realtimeSinceStartup = 0; // seconds since the application started
  int frameCount = 0;             // 0 in the first frame
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  double timeScale = 1;
  double maximumDeltaTime = 1.0 / 3.0;
  bool inFixedTimeStep = false;
};

}  // namespace engine
