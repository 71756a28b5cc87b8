#pragma once
// The interface of a scene: its canvases, in draw order, and what lays them out.
// Once per frame, at the start (after a backend reported a resize, before the input
// controller's "over the interface" tests), the layout pass catches up with what changed
// since the last one, and only with that: trees switched on or moved in the hierarchy
// and canvases whose screen, scale or mode changed are laid out again (rectangles follow
// their parents and the screen, layout groups place their children), then every layout
// group whose settings, size or children changed places its children again, parents
// before children. A frame where nothing changed lays out nothing. Backends call
// UpdateCanvases() again just before they draw, to pick up this frame's changes.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/text_measurer.h"

namespace engine {

class Canvas;
class EventSystem;
class GameObject;
class LayoutGroup;
class RectTransform;

class UiModule : public SceneModule {
 public:
  explicit UiModule(Scene& scene);

  // Enabled root canvases on active objects, back to front.
  std::vector<Canvas*> Canvases() const;
  void UpdateCanvases();
  // Lays out one tree now (rectangles, then layout groups, top down).
  static void UpdateLayout(GameObject& root);

  // What the last UpdateCanvases did.
  struct LayoutStats {
    int rectanglesPlaced = 0;  // by trees laid out again
    int groupsApplied = 0;     // layout groups that placed their children
  };
  const LayoutStats& LastLayout() const { return stats_; }

  const TextMeasurer& textMeasurer() const { return *measurer_; }
  void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);

  void OnHierarchyChanged(Transform& moved, Transform* oldParent) override;

 private:
  friend class Canvas;
  friend class EventSystem;
  friend class LayoutGroup;
  friend class RectTransform;
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  void AddGroup(LayoutGroup& group);
  void RemoveGroup(LayoutGroup& group);
  // Under an enabled root canvas on an active object: what the pass lays out.
  static bool OnLiveCanvas(const GameObject& object);
  static void LayOut(GameObject& root, LayoutStats* stats);

  std::vector<Canvas*> canvases_;     // enabled ones, in the order they were created
  std::vector<LayoutGroup*> groups_;  // enabled ones
  std::vector<EventSystem*> eventSystems_;  // every one in the scene, in the order they were put on
  std::vector<Ref<RectTransform>> queued_;  // trees to lay out again
  std::vector<LayoutGroup*> dirtyScratch_;
  LayoutStats stats_;
  std::shared_ptr<const TextMeasurer> measurer_;
};

}  // namespace engine
