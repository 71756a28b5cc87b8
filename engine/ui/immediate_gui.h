#pragma once
// The immediate-mode interface of the development views. Components that draw there
// (the developer menu) register with the scene's ImmediateGuiModule; a backend that has
// such an interface (the desktop's Dear ImGui) runs one pass over them per frame, after
// the scene is drawn. Headless runs and the web build have none, and nothing is drawn.
// Positions are screen pixels with the origin at the top left, the way these
// interfaces lay out.
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/rect.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class ImmediateGui {
 public:
  virtual ~ImmediateGui() = default;
  // True in the pass in which the button was clicked.
  virtual bool Button(Rect rect, std::string_view caption) = 0;
  // A panel with its title at the top.
  virtual void Box(Rect rect, std::string_view title) = 0;
  virtual void Label(Rect rect, std::string_view text, TextAnchor alignment) = 0;
};

class IGuiHandler {
 public:
  virtual ~IGuiHandler() = default;
  virtual void OnGUI(ImmediateGui& gui) = 0;
};

class ImmediateGuiModule : public SceneModule {
 public:
  explicit ImmediateGuiModule(Scene& scene) : SceneModule(scene) {}

  // Adding twice keeps one registration.
  void Add(IGuiHandler& handler);
  void Remove(IGuiHandler& handler);
  bool HasHandlers() const { return !handlers_.empty(); }

  // Every handler in the order added; one that throws is logged and the pass goes on.
  // Handlers added or removed during the pass take effect in the next one.
  void RunPass(ImmediateGui& gui);

 private:
  std::vector<IGuiHandler*> handlers_;
};

}  // namespace engine
