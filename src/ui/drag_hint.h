#pragma once
// The first level's hint: a finger that shows the drag on the screen until the player
// first drags across the ground. Untouched, the finger sweeps to and fro over the lower
// middle of the screen; while the player touches, it follows their finger and presses.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace engine {
class GameObject;
}

namespace haulhold {

class Finger;

class DragHint : public engine::Component {
 public:
  engine::Ref<Finger> finger;
  // What shows and hides: the finger and its caption (not this component's own object).
  engine::Ref<engine::GameObject> group;
  // The level it is shown on.
  int level = 1;
  // Screen pixels a held pointer moves over the ground to count as the drag.
  float dragDistance = 40;
  // The sweep: where it runs between, in canvas units from the screen's lower left
  // corner as fractions of the screen, and how long one way takes.
  engine::Vector2 sweepFrom{0.32f, 0.22f};
  engine::Vector2 sweepTo{0.68f, 0.3f};
  float sweepTime = 1.1f;

  bool Dragged() const { return dragged_; }
  bool IsShown() const;

  void Start() override;
  void Update() override;

 private:
  bool dragged_ = false;
  bool pressing_ = false;
  engine::Vector2 pressedAt_;
  float sweep_ = 0;
};

}  // namespace haulhold
