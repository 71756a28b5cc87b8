#pragma once
// The interface of a scene: its canvases, in draw order, and what lays them out.
// Once per frame, at the start (after a backend reported a resize, before the input
// controller's "over the interface" tests), every canvas is laid out: rectangles follow
// their parents and the screen, layout groups place their children. Backends call
// UpdateCanvases() again just before they draw, to pick up this frame's changes.
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/text_measurer.h"

namespace engine {

class Canvas;
class GameObject;

class UiModule : public SceneModule {
 public:
  explicit UiModule(Scene& scene);

  // Enabled root canvases on active objects, back to front.
  std::vector<Canvas*> Canvases() const;
  void UpdateCanvases();
  // Lays out one tree now (rectangles, then layout groups, top down).
  static void UpdateLayout(GameObject& root);

  const TextMeasurer& textMeasurer() const { return *measurer_; }
  void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);

 private:
  friend class Canvas;
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

  std::vector<Canvas*> canvases_;  // enabled ones, in the order they were created
  std::shared_ptr<const TextMeasurer> measurer_;
};

}  // namespace engine
