/*
 * Takes an item through being picked up, flown to a place, dropped or destroyed. At most one move
 * callback is pending at a time, and the moves share it: it runs when a flight ends, when another
 * move replaces it or when the item is dropped, while destroying the item discards it. PickUp and
 * Drop change the flag and the parent before raising their events, so listeners see the new state.
 */
#include "game/carrying/backpack_item.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "util/math_parabola.h"

namespace haulhold {

using engine::Quaternion;
using engine::Vector3;

// Shared by the items rather than held per item; the argument tells listeners which one it was.
engine::SceneStatic<engine::Event<BackpackItem*>> BackpackItem::OnPicked;
engine::SceneStatic<engine::Event<BackpackItem*>> BackpackItem::OnDropped;

namespace {
constexpr float kArcHeight = 2.0f;
}  // namespace

// The picked flag is copied, but a running flight and its callback stay with the original.
BackpackItem::BackpackItem(const BackpackItem& other)
    : engine::Component(other), id(other.id), isPicked_(other.isPicked_) {}

Vector3 BackpackItem::Position() const { return transform().Position(); }

// forcePick lets an item that is already picked go to another parent without a drop in between.
// The parent is set before the move because the target position is in that parent's space.
void BackpackItem::PickUp(engine::Transform* parent, Vector3 targetLocalPosition, float time, Vector3 scale,
                          bool forcePick, bool parabola, Callback callback) {
  if (!forcePick && isPicked_) return;
  isPicked_ = true;
  transform().SetParent(parent, true);
  OnPicked->Raise(this);
  MoveLocal(targetLocalPosition, time, scale, parabola, std::move(callback));
}

// The flight is ended first, so its callback runs while the item still counts as picked and still
// has its parent. An item not picked is left alone, without an event.
void BackpackItem::Drop() {
  if (!isPicked_) return;
  StopMovement();
  isPicked_ = false;
  transform().SetParent(nullptr, true);
  OnDropped->Raise(this);
}

// The callback is cleared before the routine is stopped, and no OnDropped is raised.
void BackpackItem::DestroyItem() {
  // The flight ends here, not at the end of the frame: a gone item pays nothing.
  moveCallback = nullptr;
  if (doMoveCor) StopRoutine(doMoveCor);
  scene().Destroy(gameObject());
}

void BackpackItem::MoveLocal(Vector3 targetLocalPosition, float time, Vector3 scale, bool parabola, Callback callback) {
  Move(false, targetLocalPosition, time, scale, parabola, std::move(callback));
}

void BackpackItem::MoveWorld(Vector3 targetWorldPosition, float time, Vector3 scale, bool parabola, Callback callback) {
  Move(true, targetWorldPosition, time, scale, parabola, std::move(callback));
}

// World and local moves meet here. The old callback is run before the new one is stored, so each
// caller hears about its own move.
void BackpackItem::Move(bool world, Vector3 target, float time, Vector3 scale, bool parabola, Callback callback) {
  // Whoever started the move being replaced is told it is over.
  if (moveCallback) {
    Callback previous = moveCallback;  // a copy: the pending one may be replaced while it runs
    previous(this);
  }
  moveCallback = std::move(callback);
  // The instant case sets position and rotation only: scale and parabola are ignored, and the
  // callback stays pending rather than being run here. Written as a negation, the test also
  // catches a NaN time.
  if (!(time > 0)) {
    // An instant move leaves a running move alone: it goes on from its own start.
    engine::Transform& t = transform();
    if (world) {
      t.SetPositionAndRotation(target, Quaternion::identity());
    } else {
      t.SetLocalPositionAndRotation(target, Quaternion::identity());
    }
    return;
  }
  if (doMoveCor) StopRoutine(doMoveCor);
  doMoveCor = StartRoutine(world ? DoWorldMoveCor(target, time, parabola, scale)
                                 : DoLocalMoveCor(target, time, parabola, scale));
}

// The callback runs before the routine is stopped, and the item stays wherever the flight had
// brought it unless the callback moves it.
void BackpackItem::StopMovement() {
  RunMoveCallback();
  if (doMoveCor) StopRoutine(doMoveCor);
}

void BackpackItem::RunMoveCallback() {
  if (!moveCallback) return;
  Callback callback = moveCallback;
  callback(this);
  moveCallback = nullptr;
}

engine::Routine BackpackItem::DoLocalMoveCor(Vector3 targetLocalPosition, float time, bool parabola, Vector3 scale) {
  return MoveCor(false, targetLocalPosition, time, parabola, scale);
}

engine::Routine BackpackItem::DoWorldMoveCor(Vector3 targetWorldPosition, float time, bool parabola, Vector3 scale) {
  return MoveCor(true, targetWorldPosition, time, parabola, scale);
}

// Start values are read once, when the flight begins, and each step blends from them, so rounding
// doesn't build up. With a time of 0.5 and frames of 0.25, k is 0.5, then 1, then 1 again, and the
// callback runs on the frame after that.
engine::Routine BackpackItem::MoveCor(bool world, Vector3 target, float time, bool parabola, Vector3 scale) {
  engine::Transform& t = transform();
  const Vector3 startPosition = world ? t.Position() : t.LocalPosition();
  const Quaternion startRotation = world ? t.Rotation() : t.LocalRotation();
  const Vector3 startScale = t.LocalScale();
  const Vector3 targetScale = scale;
  // A scale of about zero means "keep the current one", which is what the backpack passes when
  // items slide down a slot.
  const bool changesScale = targetScale.sqrMagnitude() >= Vector3::kEpsilonSq;
  float elapsed = 0;
  // The target is reached at the step whose elapsed time meets `time`; the callback
  // waits for the first step that begins past it.
  while (!(elapsed > time)) {
    elapsed += static_cast<float>(this->time().deltaTime);
    float k = engine::Mathf::Clamp01(elapsed / time);
    Vector3 position = parabola ? MathParabola::Parabola(startPosition, target, kArcHeight, k)
                                : startPosition + (target - startPosition) * k;
    // Whatever its starting rotation, the item arrives upright, in world or parent space depending
    // on the move.
    Quaternion rotation = Quaternion::Lerp(startRotation, Quaternion::identity(), k);
    if (world) {
      t.SetPositionAndRotation(position, rotation);
    } else {
      t.SetLocalPositionAndRotation(position, rotation);
    }
    if (changesScale) t.SetLocalScale(startScale + (targetScale - startScale) * k);
    co_await engine::NextFrame();
  }
  RunMoveCallback();
}

}  // namespace haulhold
