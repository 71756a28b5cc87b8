#pragma once
// The headless scene harness: a scene on a temporary data folder, stepped with an
// exact frame time, with touches, mouse and keys injected as a backend would.
#include <filesystem>
#include <functional>

#include "engine/input/input.h"
#include "engine/platform/headless/driver.h"
#include "engine/storage/storage_module.h"
#include "tests/support/temp_folder.h"

namespace hh_test {

struct HarnessConfig {
  double deltaTime = 0.125;  // binary fractions keep frame counts exact
  engine::Screen screen;     // 1080 x 1920 unless a test sets another
  uint64_t seed = 1;
  // A data folder to reuse (a restart on the same folder); empty: a fresh one.
  std::filesystem::path dataFolder;
};

class SceneHarness {
 public:
  explicit SceneHarness(HarnessConfig config = {}) : driver_(MakeDriverConfig(config)) {
    folder_ = config.dataFolder.empty() ? own_.Path() : config.dataFolder;
    driver_.scene().AddModule<engine::Storage>(folder_);
  }

  engine::Scene& scene() { return driver_.scene(); }
  engine::headless::Driver& driver() { return driver_; }
  engine::Input& input() { return driver_.scene().Module<engine::Input>(); }
  const std::filesystem::path& DataFolder() const { return folder_; }

  void Step(int frames = 1) { driver_.RunFrames(frames); }
  bool StepUntil(const std::function<bool()>& condition, int maxFrames) {
    return driver_.RunUntil(condition, maxFrames);
  }
  int Frame() { return scene().time().frameCount; }

  // One finger, as a phone reports it.
  void TouchDown(engine::Vector2 at, int finger = 0) { input().TouchDown(finger, at); }
  void TouchMove(engine::Vector2 to, int finger = 0) { input().TouchMove(finger, to); }
  void TouchUp(engine::Vector2 at, int finger = 0) { input().TouchUp(finger, at); }
  // Down in one frame, up in the next.
  void Tap(engine::Vector2 at) {
    TouchDown(at);
    Step();
    TouchUp(at);
    Step();
  }
  void MouseDown(engine::Vector2 at) {
    input().MouseMove(at);
    input().MouseButton(0, true);
  }
  void MouseUp(engine::Vector2 at) {
    input().MouseMove(at);
    input().MouseButton(0, false);
  }
  void PressKey(engine::KeyCode key) {
    input().Key(key, true);
    Step();
    input().Key(key, false);
  }

 private:
  static engine::headless::DriverConfig MakeDriverConfig(const HarnessConfig& c) {
    engine::headless::DriverConfig d;
    d.deltaTime = c.deltaTime;
    d.scene.screen = c.screen;
    d.scene.seed = c.seed;
    return d;
  }

  TempFolder own_;
  std::filesystem::path folder_;
  engine::headless::Driver driver_;
};

}  // namespace hh_test
