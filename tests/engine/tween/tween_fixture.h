#pragma once
// A scene stepped in eighths of a second, with one object to animate and a log of
// what happened at which frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless/driver.h"
#include "engine/tween/tweens.h"

namespace tween_test {

// Runs test code from inside a frame's per-frame callbacks.
class Hooks : public engine::Component {
 public:
  std::function<void()> onUpdate, onLateUpdate;
  void Update() override {
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
  void LateUpdate() override {
    if (onLateUpdate) std::exchange(onLateUpdate, nullptr)();
  }
};

struct TweenTest : ::testing::Test {
  engine::headless::Driver driver{Config()};
  engine::Scene& scene = driver.scene();
  engine::Tweens& tweens = scene.Module<engine::Tweens>();
  engine::GameObject& object = scene.CreateObject("target");
  Hooks& hooks = object.AddComponent<Hooks>();
  float value = 0;
  std::vector<std::string> log;

  static engine::headless::DriverConfig Config() {
    engine::headless::DriverConfig c;
    c.deltaTime = 0.125;
    return c;
  }
  void SetUp() override { driver.Step(); }  // frame 0 is over; the next step is frame 1

  int Frame() const { return scene.time().frameCount; }
  void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Frame())); }
  std::function<void()> Noting(std::string what) {
    return [this, what] { Note(what); };
  }
  // A tween of `value`, keyed to the test object.
  engine::Tween Value(float end, float duration) {
    return tweens.To<float>(
        &object, [this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  // The values of `value` after each of the next `frames` frames.
  std::vector<float> Run(int frames) {
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
      driver.Step();
      seen.push_back(value);
    }
    return seen;
  }
};

using Lines = std::vector<std::string>;
using Values = std::vector<float>;

}  // namespace tween_test
