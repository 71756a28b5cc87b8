/*
 * Runs a scene inside a browser page. Open makes the WebGL context, the scene and the renderer,
 * the constructor hooks them to the page's events, and Run hands the driver to the browser, which
 * then calls Tick and so Frame. Event handlers write into the scene's Input between frames; Frame
 * fits the canvas to the page and steps the scene, whose Render phase draws. The sizes in State
 * tie these together: UpdateCanvas sets them, and both drawing and ToScreen read them.
 */
#include "engine/platform/web/driver.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/debug_lines.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/web/browser_haptics.h"
#include "engine/platform/web/key_codes.h"
#include "engine/platform/web/touch_ids.h"
#include "engine/render/render_world.h"
#include "engine/services/haptics.h"
#include "engine/text/font_text_measurer.h"
#include "engine/ui/ui_module.h"

namespace engine::web {

namespace {

// What WebGL 2 (OpenGL ES 3.0) shaders begin with.
constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// clang-format off
EM_JS(void, hh_publish_frames, (int frames), {
  Module.hhFrames = frames;
  if (frames == 1 && typeof Module.onFirstFrame == "function") Module.onFirstFrame();
});
// clang-format on

}  // namespace

// Its address is given to the browser as the handlers' user data, so it sits behind a unique_ptr
// and must stay alive and in place while they are registered.
struct Driver::State {
  DriverConfig config;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<gl::SceneRenderer> renderer;
  TouchIds touches;
  // The canvas in CSS pixels and in device pixels.
  double cssWidth = 1, cssHeight = 1;
  // Zero until the first UpdateCanvas, whose sizes are at least 1, so that call is bound to see a
  // change and set everything up.
  int pixelWidth = 0, pixelHeight = 0;
  double start = 0, lastFrame = 0;
  // Since the last report: frames, their steps and draws (ms), the draw calls.
  double reportStart = 0, stepMs = 0, drawMs = 0;
  int reportFrames = 0, drawCalls = 0;

  Input& input() { return scene->Module<Input>(); }
  // A point in the canvas's CSS pixels (origin top left) as the scene's screen pixels.
  Vector2 ToScreen(double x, double y) const {
    // Scales by the ratio of the two sizes and turns y over. On a canvas of 400 x 800 CSS pixels
    // and 800 x 1600 device pixels, (100, 200) becomes (200, 1200).
    return {static_cast<float>(x * pixelWidth / cssWidth),
            static_cast<float>((cssHeight - y) * pixelHeight / cssHeight)};
  }
  // Both sides are cleared together: a finger still on the glass then has no number, and its moves
  // and lift are ignored until it comes down anew.
  void ReleaseAll() {
    input().ReleaseAll();
    touches.ReleaseAll();
  }

  // The scene goes first, as its Render step uses the renderer, and the context goes last, after
  // everything that draws with it. A context of zero or below was never made.
  ~State() {
    scene.reset();
    renderer.reset();
    if (context > 0) emscripten_webgl_destroy_context(context);
  }
};

namespace {

// `user` must be the State given at registration; the visibility callback is given the Driver
// instead and must not come through here.
Driver::State* StateOf(void* user) { return static_cast<Driver::State*>(user); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  Driver::State& s = *StateOf(user);
  Input& input = s.input();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that are down but had no part in this event.
    if (!t.isChanged) continue;
    Vector2 at = s.ToScreen(t.targetX, t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        // Only a start may give out a number; the other events look one up and skip fingers that
        // have none.
        input.TouchDown(s.touches.Find(t.identifier, true), at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        if (int id = s.touches.Find(t.identifier, false); id >= 0) input.TouchMove(id, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        if (int id = s.touches.Find(t.identifier, false); id >= 0) {
          input.TouchUp(id, at);
          s.touches.Release(id);
        }
        break;
      case EMSCRIPTEN_EVENT_TOUCHCANCEL:
        if (int id = s.touches.Find(t.identifier, false); id >= 0) {
          input.TouchCancel(id);
          s.touches.Release(id);
        }
        break;
    }
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  Driver::State& s = *StateOf(user);
  Input& input = s.input();
  // The canvas covers the page from its top left corner, so page and canvas agree.
  input.MouseMove(s.ToScreen(e->clientX, e->clientY));
  // The browser counts left, middle, right as 0, 1, 2, while Input is given right as 1 and middle
  // as 2. Further buttons become -1 and only move the pointer.
  const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && button >= 0) input.MouseButton(button, true);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && button >= 0) input.MouseButton(button, false);
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  Driver::State& s = *StateOf(user);
  KeyCode key = ToKeyCode(e->code);
  if (key == KeyCode::None) return EM_FALSE;
  // Repeats of a held key are dropped, or holding F3 would flicker the debug lines. They still
  // reach the return below, so the browser does not scroll on a held Space or arrow.
  if (!e->repeat) {
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && key == KeyCode::F3) s.scene->Module<DebugLines>().ToggleVisible();
    s.input().Key(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
  }
  // The browser keeps its own function keys (reload, full screen, developer tools).
  return key >= KeyCode::F1 && key <= KeyCode::F12 ? EM_FALSE : EM_TRUE;
}

// A key released while another window has the focus sends no event to this page, so nothing held
// may outlast the focus.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  StateOf(user)->ReleaseAll();
  Log::Info("Web: the page lost focus; every touch was let go.");
  return EM_FALSE;
}

}  // namespace

std::unique_ptr<Driver> Driver::Open(DriverConfig config, std::string* error) {
  // Returning through here drops `state`, and with it whatever was made so far, the context
  // included.
  auto fail = [&](std::string why) -> std::unique_ptr<Driver> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  auto state = std::make_unique<State>();
  state->config = std::move(config);
  state->start = emscripten_get_now();
  // Points into the config that `state` owns, so it can be taken only after the move above.
  const char* canvas = state->config.canvas.c_str();

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  // Smooth edges on screens of large pixels only: at two device pixels per CSS pixel
  // and more (phones) edges barely show, and four samples a pixel would cost a phone
  // (or a software renderer) up to four times the drawing. The renderer draws straight
  // into the canvas.
  attributes.antialias = emscripten_get_device_pixel_ratio() < 1.5 ? EM_TRUE : EM_FALSE;
  // The browser may clear the buffer once it has been shown, so each frame has to draw the whole
  // picture.
  attributes.preserveDrawingBuffer = EM_FALSE;
  state->context = emscripten_webgl_create_context(canvas, &attributes);
  if (state->context <= 0) return fail("this browser has no WebGL 2");
  // GL calls act on the current context, so this comes before the renderer is made and before
  // QueryContext.
  emscripten_webgl_make_context_current(state->context);

  state->scene = std::make_unique<Scene>(state->config.scene);
  gl::RendererOptions options;
  options.shaderHeader = kShaderHeader;
  options.samples = 0;
  options.fonts = FontFamily::LoadDejaVuSans();
  // Missing fonts are no failure: the driver still opens, with a warning in the log.
  if (options.fonts.IsLoaded())
    state->scene->Module<UiModule>().SetTextMeasurer(std::make_shared<FontTextMeasurer>(options.fonts));
  else
    Log::Warning("Web: the DejaVu Sans fonts are not in the page's files; texts are not drawn.");
  state->renderer = std::make_unique<gl::SceneRenderer>(options);
  if (!state->renderer->IsReady()) return fail("the renderer's shaders did not build (see the lines above)");
  // The variable shares its name with the namespace; before `::` only namespaces and types are
  // looked up, so the initialiser still finds the namespace.
  gl::ContextInfo gl = gl::SceneRenderer::QueryContext();
  Log::Info(Format("Web: WebGL 2 context ({0}; {1}).", gl.versionText, gl.renderer));
  // The constructor is private, which make_unique could not reach.
  return std::unique_ptr<Driver>(new Driver(std::move(state)));
}

Driver::Driver(std::unique_ptr<State> state) : state_(std::move(state)) {
  State& s = *state_;
  Scene& scene = *s.scene;
  scene.Module<RenderWorld>();
  scene.Module<Input>();
  scene.Module<DebugLines>();
  // Drawing runs inside Scene::Step, so its time counts in stepMs as well as in drawMs. The
  // captured driver stays at one address behind its unique_ptr, and the sizes are read at each
  // draw, so a resize holds from the same frame on.
  scene.AddStep(Phase::Render, [this] {
    State& s = *state_;
    gl::FrameStats stats = s.renderer->Draw(*s.scene, s.pixelWidth, s.pixelHeight);
    s.drawMs += stats.cpuMilliseconds;
    s.drawCalls += stats.drawCalls;
  });
  if (BrowserHaptics::Available()) scene.Module<Haptics>().SetBackend(std::make_unique<BrowserHaptics>());
  if (s.config.openAudio) scene.Module<AudioSystem>().OpenDevice();

  const char* canvas = s.config.canvas.c_str();
  void* user = state_.get();
  emscripten_set_touchstart_callback(canvas, user, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(canvas, user, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(canvas, user, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, user, EM_FALSE, OnTouch);
  // Presses are heard on the canvas alone, so a click on another element of the page starts
  // nothing in the game.
  emscripten_set_mousedown_callback(canvas, user, EM_FALSE, OnMouse);
  // Moves and releases anywhere, so a drag that leaves the canvas still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, OnBlur);
  // This one is given the driver, not the State, because it calls Hidden; a lambda written inside
  // a member may reach that private method.
  emscripten_set_visibilitychange_callback(
      this, EM_FALSE, [](int, const EmscriptenVisibilityChangeEvent* e, void* driver) -> EM_BOOL {
        if (e->hidden) static_cast<Driver*>(driver)->Hidden();
        return EM_FALSE;
      });
  // Gives the scene its real screen size before Open returns, so that code run ahead of the first
  // frame can already use it.
  UpdateCanvas();
}

// Defined here because unique_ptr can destroy a State only where the struct's definition is seen.
Driver::~Driver() = default;

Scene& Driver::scene() { return *state_->scene; }

void Driver::UpdateCanvas() {
  State& s = *state_;
  double w = 0, h = 0;
  emscripten_get_element_css_size(s.config.canvas.c_str(), &w, &h);
  const double ratio = emscripten_get_device_pixel_ratio();
  // Rounded to whole device pixels and never below 1, even for an element without size: 393 CSS
  // pixels at a ratio of 2.75 are 1080.75, so 1081.
  const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
  const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
  // At least 1, since ToScreen divides by them. They are stored before the early return because
  // they can change alone: 800 CSS pixels at 1x and 400 at 2x are both 800 device pixels.
  s.cssWidth = std::max(w, 1.0);
  s.cssHeight = std::max(h, 1.0);
  if (pw == s.pixelWidth && ph == s.pixelHeight) return;
  s.pixelWidth = pw;
  s.pixelHeight = ph;
  // Setting a canvas's size clears it, even to the size it had, so this is reached only on a
  // change.
  emscripten_set_canvas_element_size(s.config.canvas.c_str(), pw, ph);
  Screen& screen = s.scene->screen();
  screen.width = pw;
  screen.height = ph;
  // Phones' CSS pixel is about 1/160 inch.
  screen.dpi = static_cast<float>(160 * ratio);
  Log::Info(Format("Web: canvas {0} x {1} pixels ({2} x {3} CSS pixels at {4}x).", pw, ph, std::lround(w),
                   std::lround(h), ratio));
}

void Driver::Hidden() {
  // Input is let go before the callback, which therefore sees the scene after the release.
  state_->ReleaseAll();
  Log::Info("Web: the page is hidden; every touch was let go and the game saved.");
  if (state_->config.onHidden) state_->config.onHidden(*state_->scene);
}

void Driver::Frame() {
  State& s = *state_;
  // Comes first, so that the step and its drawing see a new size in this same frame, and a canvas
  // cleared by the resize is drawn again at once.
  UpdateCanvas();
  const double now = emscripten_get_now();
  // The first frame has none before it and counts as 1/60 s. Later ones take the true gap, which
  // is passed on whole even after a long pause.
  const double real = frames_ == 0 ? 1.0 / 60.0 : (now - s.lastFrame) / 1000.0;
  s.lastFrame = now;
  s.scene->SetRealtimeSinceStartup(static_cast<float>((now - s.start) / 1000.0));
  s.scene->Step(real, real);
  // Counted from `now`, so the time spent in UpdateCanvas is left out.
  s.stepMs += emscripten_get_now() - now;
  ++frames_;
  ++s.reportFrames;
  if (s.config.reportEvery > 0 && now - s.reportStart >= s.config.reportEvery * 1000) {
    // On the first pass reportStart is still 0 and there is no measured span, so the figures are
    // dropped without a line and counting starts here.
    if (s.reportStart > 0) {
      // n is a double so that the draw calls per frame keep their fraction. 300 frames in 5 s are
      // 60 fps, and 1200 ms of steps are 4 ms a frame.
      const double seconds = (now - s.reportStart) / 1000, n = s.reportFrames;
      Log::Info(Format("Web: {0} frames in {1:F1} s, {2:F1} fps; a frame's step {3:F1} ms, of which drawing {4:F1} ms "
                       "({5:F0} draw calls).",
                       s.reportFrames, seconds, n / seconds, s.stepMs / n, s.drawMs / n, s.drawCalls / n));
    }
    s.reportStart = now;
    s.reportFrames = 0;
    s.stepMs = s.drawMs = 0;
    s.drawCalls = 0;
  }
  // After the step, so that the page's onFirstFrame runs only once a frame has been stepped.
  hh_publish_frames(frames_);
  if (frames_ == 1)
    Log::Info(Format("Web: first frame drawn {0:F0} ms after the page began to load.", emscripten_get_now()));
}

void Driver::Tick(void* driver) { static_cast<Driver*>(driver)->Frame(); }

// Ownership is released, not destroyed, so the pointer the browser keeps stays good. The final
// EM_FALSE lets the call return instead of unwinding the caller to imitate an endless loop.
void Driver::Run(std::unique_ptr<Driver> driver) {
  // 0: the browser's own rate (requestAnimationFrame, the display's refresh).
  emscripten_set_main_loop_arg(&Driver::Tick, driver.release(), 0, EM_FALSE);
}

}  // namespace engine::web
