/*
 * Opens an SDL window with an OpenGL context, then runs a scene in it frame by frame. Open builds
 * State piece by piece and returns null on failure, leaving State's destructor to free what was
 * made. Each Frame pumps events into the input mapper, works out the frame's time, steps the
 * scene, swaps the buffers and waits for the pacer. Drawing happens inside the scene's step,
 * because the constructor registers Draw for the Render phase. The window, context and scene live
 * in State and must outlast the last frame.
 */
#include "engine/platform/sdl/driver.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <string_view>

#include "engine/audio/audio_system.h"
#include "engine/core/debug_lines.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/log_console.h"
#include "engine/input/input.h"
#include "engine/platform/sdl/controller_haptics.h"
#include "engine/platform/sdl/developer_overlay.h"
#include "engine/platform/sdl/frame_pacer.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/render/render_world.h"
#include "engine/services/haptics.h"
#include "engine/services/quality_settings.h"
#include "engine/text/font_text_measurer.h"
#include "engine/ui/ui_module.h"

namespace engine::sdl {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// SDL falls back to drivers that show nothing when there is no display.
bool ShowsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// Smooth edges where the context offers multisampling, except in a window on Mesa's
// software rasterisers: there a frame of four samples a pixel costs four times the
// rasterising, and a multisampled window (as asked for before) took a fifth of a second
// to open and drew its edges aliased all the same. Off screen (screenshots) they did
// smooth them, and still do.
constexpr int kSamples = 4;
bool IsSoftwareRasterizer(std::string_view renderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (renderer.find(name) != std::string_view::npos) return true;
  return false;
}

}  // namespace

// Walks the shared objects already loaded and pins those whose names end in _dri.so. RTLD_NOLOAD
// keeps dlopen from loading anything new, and RTLD_NODELETE keeps the library mapped even when its
// other handles are closed. Called before the driver is loaded, it would find nothing to pin.
void KeepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

struct Driver::State {
  DriverConfig config;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<gl::SceneRenderer> renderer;
  std::unique_ptr<DeveloperOverlay> overlay;
  InputMapper input;
  SDL_GameController* controller = nullptr;
  SDL_JoystickID controllerId = -1;
  Clock::time_point start = Clock::now();
  Clock::time_point lastFrame;
  bool firstFrame = true;
  int appliedVSync = -1;
  std::vector<StartupStep> startup;
  Clock::time_point stepBegin = Clock::now();

  // Closes the step that began where the last one ended.
  void Stepped(std::string name) {
    // One clock reading ends this step and starts the next, so no time falls between them.
    Clock::time_point now = Clock::now();
    startup.push_back({std::move(name), Milliseconds(now - stepBegin)});
    stepBegin = now;
  }

  // Also cleans up after an Open that failed halfway, hence the null checks. The resets are
  // explicit because members would otherwise be destroyed after this body, when the context is
  // gone. The scene also goes before the controller, whose raw pointer its haptics backend may
  // hold.
  ~State() {
    // The scene goes first; GL things while the context still exists.
    scene.reset();
    overlay.reset();
    renderer.reset();
    if (controller) SDL_GameControllerClose(controller);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void UpdateScreen() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    // On a high-density display the two sizes differ: a 1280 x 720 window may have 2560 x 1440
    // pixels. The scene works in pixels, and the mapper gets both.
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    SDL_GetWindowSize(window, &ww, &wh);
    input.SetWindow(ww, wh, pw, ph);
    scene->screen().width = pw;
    scene->screen().height = ph;
  }
};

std::unique_ptr<Driver> Driver::Open(const DriverConfig& config, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<Driver> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // One finger is one pointer: no mouse made from touches, no touches made from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without a display SDL would probe for one (and print its complaints) before it falls
  // back to drawing nowhere: decide here.
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
    if (!config.allowOffscreen) return fail("no display");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  Clock::time_point begin = Clock::now();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(Format("no display ({0})", SDL_GetError()));
  auto state = std::make_unique<State>();
  state->config = config;
  // Both clocks go back to before SDL_Init, so the first step covers it and the scene's real time
  // includes the start-up.
  state->start = state->stepBegin = begin;
  state->Stepped("SDL video");
  const char* video = SDL_GetCurrentVideoDriver();
  std::string_view videoName = video ? video : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // SDL may still pick a blank driver although a display variable is set. It passes only if
  // off-screen runs are allowed or SDL_VIDEODRIVER names it exactly, so asking for "dummy" works
  // either way.
  if (ShowsNothing(videoName) && !config.allowOffscreen && !(asked && videoName == asked))
    return fail("no display");

  // SDL reads these attributes when it makes the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The window itself is not multisampled: the renderer smooths edges in a framebuffer
  // of its own.
  state->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(config.width, 1), std::max(config.height, 1), flags);
  if (state->window) state->context = SDL_GL_CreateContext(state->window);
  if (!state->context) return fail(Format("no OpenGL 3.3 core context ({0})", SDL_GetError()));
  state->Stepped("window and GL context");
  KeepGlDriverLoaded();
  gl::ContextInfo gl = gl::SceneRenderer::QueryContext();
  if (!gl.desktop || gl.version < 33)
    return fail(Format("OpenGL 3.3 core is not available (the context is {0})", gl.versionText));
  state->Stepped("GL entry points and context query");
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no controllers is fine
  state->Stepped("game controllers");

  SceneConfig sceneConfig = config.scene;
  state->scene = std::make_unique<Scene>(sceneConfig);
  state->UpdateScreen();
  gl::RendererOptions options;
  // For example, llvmpipe in a visible window gets 0 samples, but 4 with the offscreen driver; a
  // renderer not on the software list gets 4 in both cases.
  options.samples = IsSoftwareRasterizer(gl.renderer) && !ShowsNothing(videoName) ? 0 : kSamples;
  options.fonts = FontFamily::LoadDejaVuSans();
  if (options.fonts.IsLoaded())
    state->scene->Module<UiModule>().SetTextMeasurer(std::make_shared<FontTextMeasurer>(options.fonts));
  state->Stepped("scene and fonts");
  state->renderer = std::make_unique<gl::SceneRenderer>(options);
  state->Stepped("shader programs");
  if (!state->renderer->IsReady()) return fail("the renderer's shaders did not build (see the lines above)");
  if (config.developerViews) state->overlay = CreateImGuiOverlay(state->window, state->context);
  state->Stepped("developer views");
  Log::Info(Format("Window: {0} x {1} pixels ({2}; {3}, {4}; {5}x multisampling).", state->scene->screen().width,
                   state->scene->screen().height, videoName, gl.versionText, gl.renderer,
                   state->renderer->Samples()));
  return std::unique_ptr<Driver>(new Driver(std::move(state)));
}

Driver::Driver(std::unique_ptr<State> state) : state_(std::move(state)) {
  Scene& scene = *state_->scene;
  // Particles are simulated in the Render phase before anything is drawn.
  scene.Module<RenderWorld>();
  scene.Module<LogConsole>();
  scene.Module<Input>();
  scene.Module<DebugLines>();
  scene.AddStep(Phase::Render, [this] { Draw(); });
  if (state_->config.openAudio) {
    scene.Module<AudioSystem>().OpenDevice();
    state_->Stepped("sound device");
  }
}

const std::vector<StartupStep>& Driver::StartupSteps() const { return state_->startup; }

const std::vector<gl::ProgramTiming>& Driver::ProgramTimings() const { return state_->renderer->ProgramTimings(); }

Driver::~Driver() {
  // A normal end: the scene hears its quit (the save's last commit) before it goes.
  state_->scene->Quit();
}

Scene& Driver::scene() { return *state_->scene; }

int Driver::PixelWidth() const { return state_->scene->screen().width; }
int Driver::PixelHeight() const { return state_->scene->screen().height; }

void Driver::SetWindowSize(int width, int height) {
  SDL_SetWindowSize(state_->window, std::max(width, 1), std::max(height, 1));
  state_->UpdateScreen();
}

bool Driver::IsFullscreen() const {
  return (SDL_GetWindowFlags(state_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Driver::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(state_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(Format("Window: fullscreen could not be switched ({0}).", SDL_GetError()));
  state_->UpdateScreen();
}

SDL_Window* Driver::Window() const { return state_->window; }

std::string Driver::VideoDriver() const {
  const char* v = SDL_GetCurrentVideoDriver();
  return v ? v : "";
}

std::string Driver::GlRenderer() const { return gl::SceneRenderer::QueryContext().renderer; }
std::string Driver::GlVersion() const { return gl::SceneRenderer::QueryContext().versionText; }

void Driver::PumpEvents() {
  State& s = *state_;
  Input& input = s.scene->Module<Input>();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (s.overlay) s.overlay->ProcessEvent(e);
    switch (e.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        // After focus is lost, key and button releases may go to another window, so whatever is
        // held is released here.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
          s.UpdateScreen();
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          s.input.ReleaseAll(input);
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
          quitRequested_ = true;
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // Here cdevice.which is a device index, but in the removal event it is an instance id. The
        // id is therefore stored after opening, for the comparison on removal. A controller
        // without rumble is closed again, which leaves the place free for a later one.
        if (!s.controller && SDL_IsGameController(e.cdevice.which)) {
          s.controller = SDL_GameControllerOpen(e.cdevice.which);
          if (s.controller && SDL_GameControllerHasRumble(s.controller)) {
            s.controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(s.controller));
            s.scene->Module<Haptics>().SetBackend(std::make_unique<ControllerHaptics>(s.controller));
            Log::Info(Format("Haptics: rumble on '{0}'.", SDL_GameControllerName(s.controller)));
          } else if (s.controller) {
            SDL_GameControllerClose(s.controller);
            s.controller = nullptr;
          }
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (s.controller && e.cdevice.which == s.controllerId) {
          // The backend is replaced first: ControllerHaptics keeps the raw controller pointer,
          // which the close makes invalid.
          s.scene->Module<Haptics>().SetBackend(std::make_unique<RecordingHaptics>());
          SDL_GameControllerClose(s.controller);
          s.controller = nullptr;
          s.controllerId = -1;
        }
        break;
      case SDL_KEYDOWN:
        // Key repeats are ignored, or holding F11 would flip the window back and forth.
        if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) SetFullscreen(!IsFullscreen());
        if (!e.key.repeat && e.key.keysym.sym == SDLK_F3) s.scene->Module<DebugLines>().ToggleVisible();
        // Key presses pass false, so they reach the mapper the same way wherever the pointer is;
        // the default case passes on the overlay's claim instead.
        s.input.Handle(e, input, false);
        break;
      default:
        s.input.Handle(e, input, s.overlay && s.overlay->WantsPointer());
        break;
    }
  }
}

// Runs inside Scene::Step, so buildMilliseconds is part of stepMilliseconds. The overlay goes
// second to lie on top of the game picture.
void Driver::Draw() {
  State& s = *state_;
  auto begin = Clock::now();
  last_.draw = s.renderer->Draw(*s.scene, PixelWidth(), PixelHeight());
  if (s.overlay) s.overlay->Draw(*s.scene);
  last_.buildMilliseconds = Milliseconds(Clock::now() - begin);
}

void Driver::Frame(gl::Pixels* capture) {
  State& s = *state_;
  Clock::time_point frameStart = Clock::now();
  PumpEvents();
  s.UpdateScreen();

  double delta = s.config.fixedDeltaTime;
  // A positive fixedDeltaTime drives both times, whatever the clock says. Otherwise the time since
  // the last frame began is used; the first frame has no predecessor and takes 1/60 s.
  double real = delta;
  if (delta <= 0) {
    real = s.firstFrame ? 1.0 / 60.0 : Seconds(frameStart - s.lastFrame);
    delta = real;
  }
  s.firstFrame = false;
  s.lastFrame = frameStart;
  s.scene->SetRealtimeSinceStartup(static_cast<float>(Seconds(frameStart - s.start)));

  QualitySettings& quality = s.scene->Module<QualitySettings>();
  // The swap interval is set only on a change; appliedVSync starts at -1, so a count of 0 is
  // applied on the first frame too. A count of 2 still gives interval 1, while the pacer below
  // gets the full count.
  if (quality.VSyncCount() != s.appliedVSync) {
    s.appliedVSync = quality.VSyncCount();
    SDL_GL_SetSwapInterval(s.appliedVSync > 0 ? 1 : 0);
  }

  // Cleared before the step, because Draw fills in its part of last_ during it.
  last_ = {};
  auto stepBegin = Clock::now();
  s.scene->Step(delta, real);
  last_.stepMilliseconds = Milliseconds(Clock::now() - stepBegin);
  // Read before the swap, after which the back buffer's content is undefined.
  if (capture) *capture = gl::SceneRenderer::ReadPixels(PixelWidth(), PixelHeight());
  auto swapBegin = Clock::now();
  SDL_GL_SwapWindow(s.window);
  last_.swapMilliseconds = Milliseconds(Clock::now() - swapBegin);
  ++frames_;
  auto waitBegin = Clock::now();
  // The pacer gets the frame's start, not the present moment, so the work already done can count
  // towards the frame's length.
  FramePacer::Wait(quality.TargetFrameRate(), quality.VSyncCount(), frameStart);
  last_.waitMilliseconds = Milliseconds(Clock::now() - waitBegin);
}

void Driver::Step() { Frame(nullptr); }

gl::Pixels Driver::StepAndCapture() {
  gl::Pixels pixels;
  Frame(&pixels);
  return pixels;
}

// A negative count runs until a quit is requested, and 0 runs nothing. The request is tested
// between frames, so the frame that receives it still finishes and reaches afterFrame.
void Driver::Run(int frames, const std::function<void(const FrameTiming&)>& afterFrame) {
  for (int i = 0; (frames < 0 || i < frames) && !quitRequested_; ++i) {
    Step();
    if (afterFrame) afterFrame(last_);
  }
}

}  // namespace engine::sdl
