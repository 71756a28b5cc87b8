/*
 * Draws a scene's frame by running the passes in a fixed order over shared state: sky, opaque
 * meshes, blended meshes, particles, world canvases, debug lines, then screen canvases.
 * MakeContext gathers camera, light, fog and see-through values into a FrameContext that the
 * passes read and through which they count into the frame's statistics. State owns the passes,
 * their programs and the mesh and texture caches, which are trimmed at intervals after drawing.
 * Separate helpers describe the GL context, read the framebuffer back and write the result as a
 * PNG.
 */
#include "engine/render/gl/scene_renderer.h"

#include <stb_image_write.h>

#include <chrono>
#include <cmath>

#include "engine/core/debug_lines.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/gl/internal/canvas_pass.h"
#include "engine/render/gl/internal/line_pass.h"
#include "engine/render/gl/internal/mesh_pass.h"
#include "engine/render/gl/internal/multisample_target.h"
#include "engine/render/gl/internal/particle_pass.h"
#include "engine/render/gl/internal/sky_pass.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_module.h"

namespace engine::gl {

namespace {

// Resources not drawn for this many frames are freed; checked every so often.
constexpr uint64_t kKeepFrames = 600;
constexpr uint64_t kEvictEvery = 120;

// The key light: from above, a little from the left and from the camera's side, so the
// faces the player sees are lit.
const Vector3 kLightDirection = Vector3(-0.35f, 0.85f, -0.4f).normalized();
const Vector3 kLightColor{0.85f, 0.85f, 0.82f};

// The see-through disc in framebuffer pixels; off when the point is behind the camera.
void SetSeeThrough(FrameContext& f, const RenderSettings::SeeThrough& see, const Camera& camera) {
  // Written as a negated comparison so that a NaN radius also leaves the effect off; the depth
  // test below works the same way.
  if (!(see.radius > 0)) return;
  Vector3 screen = camera.WorldToScreenPoint(see.point);
  if (!(screen.z > camera.NearClipPlane())) return;
  // Scales from the camera's pixels to the framebuffer's: a camera 1280 wide drawn into 2560 gives
  // a factor of 2.
  float sx = f.viewport.x / static_cast<float>(camera.PixelWidth());
  float sy = f.viewport.y / static_cast<float>(camera.PixelHeight());
  float tanHalf = std::tan(camera.FieldOfView() * 0.5f * Mathf::Deg2Rad);
  // The view is 2 * depth * tanHalf world units high at the point's depth. With a 60 degree field
  // of view, a radius of 2 at depth 10 on 1080 rows gives 2 / 11.55 * 1080, about 187 pixels.
  float radius = see.radius / (2 * screen.z * tanHalf) * f.viewport.y;
  f.seeThrough[0] = screen.x * sx;
  f.seeThrough[1] = screen.y * sy;
  f.seeThrough[2] = radius;
  // The shader thins only fragments nearer than this depth: a point at 10 with a margin of 1
  // leaves everything from 9 onwards whole.
  f.seeThrough[3] = screen.z - see.margin;
  f.seeThroughFloor = see.floor;
}

FrameContext MakeContext(const Scene& scene, const Camera& camera, int width, int height, uint64_t frame,
                         FrameStats& stats) {
  FrameContext f;
  f.frame = frame;
  f.viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  const Transform& t = camera.transform();
  f.cameraPosition = t.Position();
  f.cameraForward = t.Forward();
  f.cameraRight = t.Right();
  f.cameraUp = t.Up();
  f.viewport = {static_cast<float>(width), static_cast<float>(height)};
  f.time = static_cast<float>(scene.time().time);
  f.lightDirection = kLightDirection;
  f.lightColor = kLightColor;
  f.ambient = {0.2f, 0.2f, 0.2f};
  f.fogColor = Color::grey();
  // A scene without RenderSettings keeps the grey ambient set above, and fog mode and see-through
  // stay at FrameContext's defaults.
  if (const RenderSettings* s = scene.FindModule<RenderSettings>()) {
    f.ambient = {s->ambientLight.r, s->ambientLight.g, s->ambientLight.b};
    f.fogColor = s->fogColor;
    // The shader takes 1 as linear, 2 as exponential and 3 as squared exponential fog, so the enum
    // has to list them in that order from 0.
    if (s->fog) f.fogMode = 1 + static_cast<int>(s->fogMode);
    f.fogParams = {s->fogStartDistance, s->fogEndDistance, s->fogDensity};
    SetSeeThrough(f, s->seeThrough, camera);
  }
  // The context only points at the statistics, so it must not be used after they are gone.
  f.stats = &stats;
  return f;
}

}  // namespace

// Declaration order matters here. `options` and `programs` come before the passes because the
// passes' constructors use them, and members are destroyed in reverse, so the passes go first.
struct SceneRenderer::State {
  explicit State(const RendererOptions& o)
      : options(o),
        programs(o.shaderHeader),
        meshes(programs),
        particles(programs),
        sky(programs),
        lines(programs),
        canvases(programs, options.fonts),
        multisample(o.samples) {
    // Runs after every member is constructed, when all passes have added their programs to the
    // batch.
    programs.Finish();
  }

  RendererOptions options;
  ProgramBatch programs;  // the passes add their programs while they are made
  MeshCache meshCache;
  TextureCache textureCache;
  MeshPass meshes;
  ParticlePass particles;
  SkyPass sky;
  LinePass lines;
  CanvasPass canvases;
  MultisampleTarget multisample;
  uint64_t frame = 0;
  bool warnedError = false;
};

SceneRenderer::SceneRenderer(RendererOptions options) : state_(std::make_unique<State>(options)) {
  if (!state_->options.fonts.IsLoaded()) Log::Warning("Renderer: no font; interface texts are not drawn.");
}

// Defined here because the unique_ptr can only delete State where its full definition is visible.
SceneRenderer::~SceneRenderer() = default;

const std::vector<ProgramTiming>& SceneRenderer::ProgramTimings() const { return state_->programs.Timings(); }

int SceneRenderer::Samples() const { return state_->multisample.Samples(); }

bool SceneRenderer::IsReady() const {
  const State& s = *state_;
  return s.meshes.IsReady() && s.particles.IsReady() && s.sky.IsReady() && s.lines.IsReady() && s.canvases.IsReady();
}

FrameStats SceneRenderer::Draw(Scene& scene, int width, int height) {
  auto begin = std::chrono::steady_clock::now();
  State& s = *state_;
  FrameStats stats;
  // Frames count from 1, so the 0 that a mesh kind's appliedFrame starts with never matches a real
  // frame.
  ++s.frame;
  s.canvases.BeginFrame();
  s.multisample.Begin(width, height);

  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CW);  // the game's triangles wind clockwise seen from the front
  glCullFace(GL_BACK);
  // glClear obeys the depth and colour masks, so both have to be open before the clear below.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  RenderWorld* world = scene.FindModule<RenderWorld>();
  Camera* camera = world ? world->MainCamera() : nullptr;
  Color background = camera ? camera->BackgroundColor() : Color::black();
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  UiModule* ui = scene.FindModule<UiModule>();
  std::vector<Canvas*> canvases;
  if (ui) {
    ui->UpdateCanvases();
    canvases = ui->Canvases();
  }

  FrameContext frame;
  if (camera) {
    frame = MakeContext(scene, *camera, width, height, s.frame, stats);
    const RenderSettings* settings = scene.FindModule<RenderSettings>();
    if (settings && settings->skybox) s.sky.Draw(*settings->skybox, frame);
    // Prepare fills the draw list and instance buffer that the next two calls read. Opaque meshes
    // go first so that their depth hides blended surfaces behind them.
    s.meshes.Prepare(*world, frame, s.meshCache, s.textureCache);
    s.meshes.DrawOpaque(frame);
    s.meshes.DrawBlended(frame);
    s.particles.Draw(*world, frame, s.textureCache);
    s.canvases.DrawWorld(canvases, frame, s.textureCache);
    if (const DebugLines* lines = scene.FindModule<DebugLines>()) s.lines.Draw(*lines, frame);
  } else {
    // Without a camera only the screen canvases are drawn, over a black background. They still get
    // a frame number, a viewport and a place to count their statistics.
    frame.frame = s.frame;
    frame.viewport = {static_cast<float>(width), static_cast<float>(height)};
    frame.stats = &stats;
  }
  const Screen& screen = scene.screen();
  // Screen canvases get the scene's Screen size, which may differ from the framebuffer size in
  // `frame.viewport`.
  s.canvases.DrawScreen(canvases, {static_cast<float>(screen.width), static_cast<float>(screen.height)}, frame,
                        s.textureCache);
  s.multisample.End();

  // Runs on frames 120, 240 and so on, and only after the last draw, because the mesh pass's draws
  // hold plain pointers to cached meshes.
  if (s.frame % kEvictEvery == 0) {
    s.meshCache.Evict(s.frame, kKeepFrames);
    s.textureCache.Evict(s.frame, kKeepFrames);
  }
  if (GLenum error = glGetError(); error != GL_NO_ERROR && !s.warnedError) {
    s.warnedError = true;
    Log::Error(Format("Renderer: GL error 0x{0} in a frame (reported once).", static_cast<int>(error)));
  }
  // Measures the time spent in this call; the GPU may still be working on the commands it issued.
  stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  return stats;
}

ContextInfo SceneRenderer::QueryContext() {
  ContextInfo info;
#ifdef __EMSCRIPTEN__
  info.version = 30;  // WebGL 2 is OpenGL ES 3.0
  info.desktop = false;
#else
  info.version = epoxy_gl_version();
  info.desktop = epoxy_is_desktop_gl();
#endif
  auto text = [](GLenum name) {
    // glGetString returns null on an error, and a std::string must not be built from null.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "");
  };
  info.versionText = text(GL_VERSION);
  info.renderer = text(GL_RENDERER);
  info.vendor = text(GL_VENDOR);
  return info;
}

Pixels SceneRenderer::ReadPixels(int width, int height) {
  Pixels p;
  // A negative size becomes 0, which leads to an empty result that WritePng then refuses.
  p.width = std::max(width, 0);
  p.height = std::max(height, 0);
  p.rgba.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
  if (p.rgba.empty()) return p;
  std::vector<uint8_t> bottomUp(p.rgba.size());
  // Rows of 4-byte pixels are always a multiple of 4 bytes long, so this alignment adds no padding
  // and `row` is the exact distance between rows.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = static_cast<size_t>(p.width) * 4;
  // GL returns the bottom row first while the result starts at the top: with a height of 3, output
  // row 0 comes from row 2 and row 2 from row 0.
  for (int y = 0; y < p.height; ++y)
    std::copy_n(&bottomUp[static_cast<size_t>(p.height - 1 - y) * row], row, &p.rgba[static_cast<size_t>(y) * row]);
  // The window's alpha is whatever blending left there; a screenshot is opaque.
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

bool WritePng(const Pixels& pixels, const std::filesystem::path& file) {
  // The encoder gets only a pointer and the dimensions, so a buffer shorter than width * height *
  // 4 would be read past its end.
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4) {
    Log::Error(Format("Screenshot '{0}': there are no pixels to write.", file.string()));
    return false;
  }
  // The 4 is the number of channels, and the last argument is the row length in bytes; a result of
  // 0 means failure.
  if (!stbi_write_png(file.string().c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
    Log::Error(Format("Screenshot '{0}': the file cannot be written.", file.string()));
    return false;
  }
  return true;
}

}  // namespace engine::gl
