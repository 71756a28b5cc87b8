#pragma once
// The scene's pointer router. Each frame (after the components ordered before it) its
// input module turns touches and the mouse into pointer events for interface handlers.
// Switched off (SetEnabled(false)) it sends nothing and forgets the pointers it was
// tracking; raycasts and "over the interface" work either way.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"
#include "engine/ui/update_order.h"

namespace engine {

class Scene;

class EventSystem : public Component {
 public:
  // How far, in pixels, a pointer moves from its press before a drag begins.
  int pixelDragThreshold = 10;

  // The scene's event system: the first on an active object, switched on or not. The
  // interface keeps the scene's event systems, so this looks through those alone.
  static EventSystem* Current(const Scene& scene);

  ~EventSystem() override;

  int ExecutionOrder() const override { return UpdateOrder::EventSystem; }

  // Every raycast target under `data.position` on the screen-space canvases, front to
  // back. Graphics below a canvas group that blocks no raycasts, outside a mask above
  // them, on inactive objects or disabled are not hit.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  // Whether the pointer is over an interface object now: the first touch if there is
  // one, else the mouse. With an id: that finger, or the mouse for -1.
  bool IsPointerOverGameObject() const;
  bool IsPointerOverGameObject(int pointerId) const;

  void Update() override;
  void OnDisable() override;

 protected:
  void OnAttached() override;

 private:
  bool IsOver(Vector2 position) const;
};

}  // namespace engine
