#pragma once
// The GL backend's face to the rest of the engine: draw a scene into the current
// framebuffer, read the pixels back. Everything GL stays behind this header, so the
// scene model never sees it and the web build can take it as it is. This is the
// backend's one public header; engine/render/gl/internal/ (the passes, programs, GPU
// caches, the instance batcher) is its own.
//
// Needs a current OpenGL 3.3 core (or OpenGL ES 3.0) context while it lives.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/font_family.h"

namespace engine {
class Scene;
}

namespace engine::gl {

struct RendererOptions {
  // The shaders' first lines: "#version 330 core" on the desktop; the web build passes
  // "#version 300 es" with its precisions.
  std::string shaderHeader = "#version 330 core\n";
  // The faces of interface texts; without them texts are not drawn.
  FontFamily fonts;
  // Smooth edges: each frame is drawn into a buffer of this many samples per pixel and
  // resolved into the target framebuffer (capped by the context; 0: straight into it).
  int samples = 0;
};

struct FrameStats {
  int drawCalls = 0;
  int64_t triangles = 0;
  int instances = 0;      // mesh instances and particles drawn
  double cpuMilliseconds = 0;  // building and issuing the frame, the buffer swap not included
  // Of that, the time spent inside the draw calls themselves: the driver's work. On a
  // software rasteriser (Mesa's llvmpipe) it holds the vertex processing, which a GPU
  // does off the CPU.
  double drawCallMilliseconds = 0;
  // What the engine's own walk, batching, packing and uploads took.
  double BuildMilliseconds() const { return cpuMilliseconds - drawCallMilliseconds; }
};

// RGBA pixels, rows from the top down.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// What building one program took at start-up.
struct ProgramTiming {
  std::string name;
  double compileMilliseconds = 0;  // its stages (a stage it shares counts where first compiled)
  double linkMilliseconds = 0;
  // Asking for the verdicts: where the wait shows on a driver that compiles in the background.
  double checkMilliseconds = 0;
  double Milliseconds() const { return compileMilliseconds + linkMilliseconds + checkMilliseconds; }
};

// What the current context is.
struct ContextInfo {
  int version = 0;  // major × 10 + minor, e.g. 33
  bool desktop = true;  // OpenGL rather than OpenGL ES
  std::string versionText, renderer, vendor;
};

class SceneRenderer {
 public:
  // Needs a current context.
  static ContextInfo QueryContext();

  explicit SceneRenderer(RendererOptions options = {});
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Every program compiled and linked (failures were logged).
  bool IsReady() const;
  // Samples per pixel of the frames drawn; 0 without multisampling.
  int Samples() const;
  // Each program's build, in build order.
  const std::vector<ProgramTiming>& ProgramTimings() const;

  // The main camera's view of the scene — sky, meshes, particles, world-space canvases,
  // debug lines while they are shown — then the screen-space canvases on top, into the
  // bound framebuffer of `width` × `height` pixels (which stays bound).
  FrameStats Draw(Scene& scene, int width, int height);

  // The current framebuffer's pixels.
  static Pixels ReadPixels(int width, int height);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Writes `pixels` as a PNG; false (with one error line naming the file) when it cannot.
bool WritePng(const Pixels& pixels, const std::filesystem::path& file);

}  // namespace engine::gl
