// The Transform conveniences of Tweens. A transform's tweens are targeted at its scene
// object, so they die with it and never touch a freed transform.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tweens.h"

namespace engine {

// The closures hold a copy of the pointer and read through it only when asked, so the start is
// where the object stands when the tween begins, not when Move is called.
Tween Tweens::Move(Transform& transform, Vector3 to, float duration) {
  Transform* t = &transform;
  return To<Vector3>(
      &t->gameObject(), [t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration);
}

Tween Tweens::LocalMove(Transform& transform, Vector3 to, float duration) {
  Transform* t = &transform;
  return To<Vector3>(
      &t->gameObject(), [t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to,
      duration);
}

Tween Tweens::Scale(Transform& transform, Vector3 to, float duration) {
  Transform* t = &transform;
  return To<Vector3>(
      &t->gameObject(), [t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, duration);
}

// `uniform` is the scale to reach, not a factor: an object at scale 2 given 1.2 shrinks to 1.2 on
// each axis.
Tween Tweens::Scale(Transform& transform, float uniform, float duration) {
  return Scale(transform, Vector3(uniform, uniform, uniform), duration);
}

// The angles become a single orientation before the tween exists, so 370 degrees about one axis
// ends facing the same way as 10.
Tween Tweens::Rotate(Transform& transform, Vector3 eulerDegrees, float duration) {
  return Rotate(transform, Quaternion::Euler(eulerDegrees), duration);
}

Tween Tweens::Rotate(Transform& transform, Quaternion to, float duration) {
  Transform* t = &transform;
  return To<Quaternion>(
      &t->gameObject(), [t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, to, duration);
}

Tween Tweens::LocalRotate(Transform& transform, Vector3 eulerDegrees, float duration) {
  return LocalRotate(transform, Quaternion::Euler(eulerDegrees), duration);
}

Tween Tweens::LocalRotate(Transform& transform, Quaternion to, float duration) {
  Transform* t = &transform;
  return To<Quaternion>(
      &t->gameObject(), [t] { return t->LocalRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, to,
      duration);
}

// One swing lasts duration / vibrato: 0.5 seconds with vibrato 10 gives swings of 0.05 seconds.
// The offset is added in local space.
Tween Tweens::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  Transform* t = &transform;
  return Punch(
      &t->gameObject(), [t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, punch,
      duration, vibrato, elasticity);
}

// The punch is added to the scale, not multiplied in: scale 2 with punch 0.5 peaks a little below
// 2.5, since the swing fades from the start.
Tween Tweens::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  Transform* t = &transform;
  return Punch(
      &t->gameObject(), [t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, punch, duration,
      vibrato, elasticity);
}

Tween Tweens::PunchRotation(Transform& transform, Vector3 punchDegrees, float duration, int vibrato,
                            float elasticity) {
  Transform* t = &transform;
  // Built here because Tweens::Punch takes Vector3 accessors, while a rotation is read and written
  // as a Quaternion.
  auto core = detail::MakeRotationPunch([t] { return t->LocalRotation(); },
                                        [t](Quaternion q) { t->SetLocalRotation(q); }, punchDegrees, vibrato,
                                        elasticity);
  // PunchOffset shapes both swing and fade from plain progress; an ease that overshoots 0..1 would
  // drop the offset to zero there.
  core->easing = Ease::Linear;
  // Add turns a negative duration into zero and takes over core, which is empty afterwards.
  return Add(std::move(core), &t->gameObject(), duration);
}

}  // namespace engine
