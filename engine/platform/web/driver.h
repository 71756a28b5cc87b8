#pragma once
// The browser's loop: a scene drawn with WebGL 2 on the page's canvas, one frame per
// display refresh (requestAnimationFrame). Touches, the mouse and keys reach the
// scene's input in the canvas's device pixels with the origin at the bottom left; the
// canvas is kept at the page's size in device pixels. When the page loses focus or is
// hidden every touch is let go, and `onHidden` runs (the app commits its saves there:
// a hidden page may never come back). Haptics go to navigator.vibrate where the
// browser has it; sound to Web Audio through Emscripten's OpenAL.
//
// The browser owns the loop: Run hands the driver to it, and the driver lives as long
// as the page (a page has no normal quit).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/render/gl/scene_renderer.h"

namespace engine::web {

struct DriverConfig {
  std::string canvas = "#canvas";  // a CSS selector
  SceneConfig scene;
  bool openAudio = true;
  // > 0: every this many seconds a line of the frames' rate and cost (?stats).
  double reportEvery = 0;
  // The page was hidden (another tab, the phone's home screen, closing): save now.
  std::function<void(Scene&)> onHidden;
};

class Driver {
 public:
  // The WebGL 2 context and the renderer; none, with the reason in `error`, when the
  // browser has no WebGL 2 or the shaders do not build.
  static std::unique_ptr<Driver> Open(DriverConfig config, std::string* error);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  Scene& scene();
  // Gives the driver to the browser's frame loop and returns; the driver is never
  // destroyed after that.
  static void Run(std::unique_ptr<Driver> driver);

  int FramesRun() const { return frames_; }

  struct State;  // the driver's own (its event handlers reach it)

 private:
  explicit Driver(std::unique_ptr<State> state);
  static void Tick(void* driver);
  void Frame();
  void UpdateCanvas();
  void Hidden();

  std::unique_ptr<State> state_;
  int frames_ = 0;
};

}  // namespace engine::web
