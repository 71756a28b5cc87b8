// The web build takes the renderer as it is, with the OpenGL ES 3.0 version line: every
// program must build and a frame must draw cleanly on an ES 3.0 context too.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/scenes/scene_catalog.h"
#include "engine/core/log.h"
#include "engine/platform/headless/driver.h"
#include "engine/platform/sdl/driver.h"
#include "engine/render/gl/scene_renderer.h"
#include "engine/render/gl/internal/shaders.h"

namespace {

// A hidden window supplies the ES context, while the headless driver builds and steps the scene
// without one. The renderer then draws that scene into the window's context, and the test judges
// the result by draw calls, logged errors and one pixel read back.
TEST(EsShaders, TheRendererBuildsAndDrawsOnAnEs30Context) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("es", 0, 0, 270, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_GLContext context = SDL_GL_CreateContext(window);
  ASSERT_NE(context, nullptr) << SDL_GetError();
  engine::sdl::KeepGlDriverLoaded();
  {
    // The inner scope destroys the renderer while the context that owns its GL objects still
    // exists.
    engine::gl::ContextInfo info = engine::gl::SceneRenderer::QueryContext();
    EXPECT_FALSE(info.desktop) << info.versionText;
    EXPECT_GE(info.version, 30);

    // Starts before the renderer so that messages from building the programs are captured as well
    // as those from drawing.
    engine::LogCapture log;
    engine::gl::RendererOptions options;
    options.shaderHeader = engine::gl::shaders::kEsHeader;
    options.fonts = engine::FontFamily::LoadDejaVuSans();
    engine::gl::SceneRenderer renderer(options);
    EXPECT_TRUE(renderer.IsReady()) << testing::PrintToString(log.Lines());

    engine::headless::DriverConfig config;
    config.scene.screen = {270, 480, 96};
    engine::headless::Driver driver(config);
    haulhold::scenes::BuildGallery(driver.scene());
    driver.Step();
    engine::gl::FrameStats stats = renderer.Draw(driver.scene(), 270, 480);
    EXPECT_GT(stats.drawCalls, 5);
    EXPECT_EQ(log.Count("GL error"), 0) << testing::PrintToString(log.Lines());
    engine::gl::Pixels p = engine::gl::SceneRenderer::ReadPixels(270, 480);
    // Row 240, column 135, four bytes a pixel: (240 * 270 + 135) * 4 = byte 259740.
    const uint8_t* centre = &p.rgba[(240 * 270 + 135) * 4];
    // Alpha is left out of the sum, since an opaque black pixel would otherwise pass.
    EXPECT_GT(centre[0] + centre[1] + centre[2], 0) << "something was drawn";
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace
