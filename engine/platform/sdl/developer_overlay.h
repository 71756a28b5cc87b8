#pragma once
// The desktop's development views over the game picture: the scene's immediate-mode
// interface pass (the developer menu) and the in-game log console. The web build has
// none; the driver runs without one when it cannot be made.
#include <SDL.h>

#include <memory>

namespace engine {
class Scene;
}

namespace engine::sdl {

class DeveloperOverlay {
 public:
  virtual ~DeveloperOverlay() = default;
  // Every window event goes here first.
  virtual void ProcessEvent(const SDL_Event& event) = 0;
  // The pointer is over one of the overlay's buttons or windows: presses stay out of
  // the game.
  virtual bool WantsPointer() const = 0;
  // Runs the pass and draws over the current framebuffer (GL context current).
  virtual void Draw(Scene& scene) = 0;
};

// Dear ImGui on SDL and OpenGL 3; none (one warning line) when it cannot start.
std::unique_ptr<DeveloperOverlay> CreateImGuiOverlay(SDL_Window* window, SDL_GLContext context);

}  // namespace engine::sdl
