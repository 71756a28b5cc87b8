#pragma once
// The root of an interface tree. A screen-space canvas overlays the screen (scaled by
// its CanvasScaler); a world-space canvas is a panel placed in the scene (price tags),
// drawn by the camera and never hit by the pointer. Canvases below another canvas are
// parts of it.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas_element.h"

namespace engine {

class GameObject;

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Root canvases draw by this, lower first; equal ones in the order they were created.
  int sortingOrder = 0;

  bool IsScreenSpace() const { return renderMode == RenderMode::ScreenSpaceOverlay; }
  // No canvas above this one.
  bool IsRootCanvas() const;
  Canvas* RootCanvas() const;
  // Canvas units to pixels: the scaler's factor on a screen-space root, else 1.
  float ScaleFactor() const;
  // The scene's screen in pixels.
  Vector2 ScreenSize() const;

  // The canvas an object is drawn on: the nearest at or above it.
  static Canvas* Of(const GameObject& object);

  // Every graphic of this canvas's tree that is drawn, back to front (child order: later
  // siblings in front), skipping inactive objects and disabled graphics.
  void CollectElements(std::vector<CanvasElement>& out) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiModule;
  // What sizes the canvas's root rectangle besides its own fields; the layout pass lays
  // the canvas out again when it changes.
  struct Placement {
    RenderMode mode = RenderMode::WorldSpace;
    bool screenRoot = false;
    Vector2 screen;
    float scale = 0;
    bool operator==(const Placement&) const = default;
  };
  Placement CurrentPlacement() const;
  Placement placement_;
};

}  // namespace engine
