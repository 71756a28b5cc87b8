#pragma once
// The desktop loop: a scene in an SDL2 window with an OpenGL 3.3 core context. Each
// frame takes the window's events into the scene's input, steps the scene on the real
// clock, draws it in the Render phase (the development views on top), swaps and waits
// for the quality settings' frame-rate cap. Closing the window, SIGINT and SIGTERM end
// the run the normal way: the scene hears its quit before it is torn down.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/gl/scene_renderer.h"

struct SDL_Window;

namespace engine::sdl {

struct DriverConfig {
  int width = 540;  // the window, portrait by default
  int height = 960;
  bool fullscreen = false;
  std::string title;  // the app names its window
  SceneConfig scene;         // its screen follows the window
  double fixedDeltaTime = 0;  // > 0: every frame is this long (repeatable screenshots); else the real clock
  bool openAudio = true;
  bool developerViews = true;  // Dear ImGui: the developer menu and the log console
  // Accept SDL's offscreen video driver when there is no display (a screenshot needs no
  // window on screen); otherwise no display means no driver.
  bool allowOffscreen = false;
};

// One frame's cost, for --stats.
struct FrameTiming {
  gl::FrameStats draw;        // the scene's draw: calls, triangles, CPU time
  double buildMilliseconds = 0;  // draw plus the development views, the swap not included
  double stepMilliseconds = 0;   // the whole scene step (game logic and the draw)
  double swapMilliseconds = 0;
  double waitMilliseconds = 0;  // after the swap, for the frame-rate cap
};

// One step of opening the window, for --stats.
struct StartupStep {
  std::string name;
  double milliseconds = 0;
};

class Driver {
 public:
  // The window and its context; none, with the reason in `error`, when there is no
  // display or no OpenGL 3.3 core.
  static std::unique_ptr<Driver> Open(const DriverConfig& config, std::string* error);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  Scene& scene();

  // One frame: events, the scene's step with its drawing, the swap, the pacing.
  void Step();
  // The same, and the frame's picture as drawn (before the swap).
  gl::Pixels StepAndCapture();
  // Frames until a quit is asked for or `frames` have run (negative: no limit).
  void Run(int frames = -1, const std::function<void(const FrameTiming&)>& afterFrame = {});

  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  const FrameTiming& LastFrame() const { return last_; }
  // What opening took, in order: SDL, the window and its context, the GL context's
  // query, the controllers, the scene and fonts, the shader programs, the developer
  // views, the sound device (when asked for).
  const std::vector<StartupStep>& StartupSteps() const;
  // Each shader program's compile, link and check.
  const std::vector<gl::ProgramTiming>& ProgramTimings() const;
  int FramesRun() const { return frames_; }

  // The drawable in pixels (the scene's screen) and the window in SDL's units.
  int PixelWidth() const;
  int PixelHeight() const;
  void SetWindowSize(int width, int height);
  bool IsFullscreen() const;
  void SetFullscreen(bool fullscreen);

  SDL_Window* Window() const;
  // What SDL and GL run on, for the log and the tests.
  std::string VideoDriver() const;
  std::string GlRenderer() const;
  std::string GlVersion() const;

 private:
  struct State;
  explicit Driver(std::unique_ptr<State> state);
  void Frame(gl::Pixels* capture);
  void PumpEvents();
  void Draw();

  std::unique_ptr<State> state_;
  FrameTiming last_;
  int frames_ = 0;
  bool quitRequested_ = false;
};

// Mesa loads its DRI driver with each display connection and unloads it when the
// connection closes, leaving a little memory behind each time (and making it anonymous
// to a leak checker). After this call the driver stays loaded and the next window reuses
// it. Open calls it; code that makes a GL context of its own calls it once it has one.
void KeepGlDriverLoaded();

}  // namespace engine::sdl
