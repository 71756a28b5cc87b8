#pragma once
// Anything a backpack can carry: its kind, whether it is carried, and its own timed
// moves (to a slot, to a price tag, out of a pack) along a line or an arc.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_static.h"
#include "engine/math/vector3.h"
#include "engine/routine/routine.h"

namespace engine {
class Transform;
}

namespace haulhold {

class BackpackItem : public engine::Component {
 public:
  // Told that a move is over: when it ends, or earlier when it is replaced or stopped.
  using Callback = std::function<void(BackpackItem*)>;

  BackpackItem() = default;
  // A copy has the original's kind and picked state, not its move.
  BackpackItem(const BackpackItem& other);

  // The item's kind; for resources the number of its currency type.
  int id = 0;

  // Raised by every item; shared by all of them.
  static engine::SceneStatic<engine::Event<BackpackItem*>> OnPicked;
  static engine::SceneStatic<engine::Event<BackpackItem*>> OnDropped;

  int ID() const { return id; }
  engine::Vector3 Position() const;
  bool IsPicked() const { return isPicked_; }
  void SetIsPicked(bool picked) { isPicked_ = picked; }

  // Parents the item to `parent` (world position kept) and starts a local move there.
  // An item already picked is left alone unless `forcePick`.
  void PickUp(engine::Transform* parent, engine::Vector3 targetLocalPosition, float time, engine::Vector3 scale,
              bool forcePick, bool parabola, Callback callback);
  // Stops the move and detaches a picked item, world position kept.
  void Drop();
  // Ends the move without its callback and destroys the item's object.
  void DestroyItem();

  // A zero `scale` keeps the item's scale. With `time` not above 0 the item jumps to
  // the target, and a running move carries on from its own start.
  void MoveLocal(engine::Vector3 targetLocalPosition, float time, engine::Vector3 scale, bool parabola,
                 Callback callback);
  void MoveWorld(engine::Vector3 targetWorldPosition, float time, engine::Vector3 scale, bool parabola,
                 Callback callback);
  // Ends the move where the item is; its callback runs now.
  void StopMovement();

  engine::Routine DoLocalMoveCor(engine::Vector3 targetLocalPosition, float time, bool parabola, engine::Vector3 scale);
  engine::Routine DoWorldMoveCor(engine::Vector3 targetWorldPosition, float time, bool parabola, engine::Vector3 scale);

 private:
  void Move(bool world, engine::Vector3 target, float time, engine::Vector3 scale, bool parabola, Callback callback);
  engine::Routine MoveCor(bool world, engine::Vector3 target, float time, bool parabola, engine::Vector3 scale);
  void RunMoveCallback();

  Callback moveCallback;
  engine::RoutineHandle doMoveCor;
  bool isPicked_ = false;
};

}  // namespace haulhold
