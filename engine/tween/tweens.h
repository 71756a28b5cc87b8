#pragma once
// The tweens of a scene: engine::Tweens& tweens = scene.Module<engine::Tweens>();
//
// They advance in the frame's tween phase, after the routines and before navigation;
// their callbacks run there. A tween created during a frame first advances in the next
// tween phase after its creation: created in Update, it moves in this frame; created in
// a tween callback or in LateUpdate, in the next frame. Game-time tweens advance by
// deltaTime, real-time ones by unscaledDeltaTime.
//
// A tween reads its start value when it begins (after its delay) and eases towards its
// end (out-quad unless told otherwise). Its target, if it has one, is the object it
// animates (a Transform's is its scene object): when that object, or an object used as
// its id, is destroyed the tween dies with it without completing. Deactivating the
// target neither pauses nor kills it.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_id.h"

namespace engine {

namespace detail {
class TweenCore;
class Tweener;
template <class T>
std::shared_ptr<Tweener> MakeValueTween(std::function<T()> get, std::function<void(T)> set, T end);
}  // namespace detail

template <class T>
using TweenGetter = std::function<T()>;
template <class T>
using TweenSetter = std::function<void(T)>;

class Tweens : public SceneModule {
 public:
  explicit Tweens(Scene& scene);
  ~Tweens() override;

  // Any float, Vector2, Vector3, Quaternion or Color value: `get` reads the start, `set`
  // writes every frame. `target` (may be null) is the object that owns the value.
  template <class T>
  Tween To(const Object* target, TweenGetter<std::type_identity_t<T>> get, TweenSetter<std::type_identity_t<T>> set,
           T end, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                      std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>,
                  "tweens animate float, Vector2, Vector3, Quaternion and Color values");
    return Add(detail::MakeValueTween<T>(std::move(get), std::move(set), end), target, duration);
  }
  // An oscillation of a Vector3 value around its start that dies out and ends where it
  // began: `vibrato` swings, each swing back reaching `elasticity` (0..1) of the one out.
  // Punches are linear in time unless given an easing.
  Tween Punch(const Object* target, TweenGetter<Vector3> get, TweenSetter<Vector3> set, Vector3 punch,
              float duration, int vibrato = 10, float elasticity = 1);

  // Transform tweens, targeted at the transform's object.
  Tween Move(Transform& transform, Vector3 to, float duration);
  Tween LocalMove(Transform& transform, Vector3 to, float duration);
  Tween Scale(Transform& transform, Vector3 to, float duration);
  Tween Scale(Transform& transform, float uniform, float duration);
  // The shortest way to the rotation (Euler angles in degrees, or a quaternion).
  Tween Rotate(Transform& transform, Vector3 eulerDegrees, float duration);
  Tween Rotate(Transform& transform, Quaternion to, float duration);
  Tween LocalRotate(Transform& transform, Vector3 eulerDegrees, float duration);
  Tween LocalRotate(Transform& transform, Quaternion to, float duration);
  // Punches of the local position, local scale and local rotation (Euler degrees).
  Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  Tween PunchRotation(Transform& transform, Vector3 punchDegrees, float duration, int vibrato = 10,
                      float elasticity = 1);

  // An empty sequence; fill it before it starts (see Sequence).
  Sequence CreateSequence();

  // Kills every tween whose id or target is `idOrTarget`, and every sequence holding
  // one; with `complete` each first jumps to its end and runs its completion. Safe from
  // inside any tween callback. Returns how many it killed.
  int Kill(const TweenId& idOrTarget, bool complete = false);
  // Whether an active tween has that id or target.
  bool IsTweening(const TweenId& idOrTarget) const;
  // Tweens and sequences not yet completed or killed.
  int ActiveCount() const;

 private:
  Tween Add(std::shared_ptr<detail::Tweener> core, const Object* target, float duration);
  void Enlist(std::shared_ptr<detail::TweenCore> core);
  void Advance();

  std::vector<std::shared_ptr<detail::TweenCore>> active_;   // in creation order
  std::vector<std::shared_ptr<detail::TweenCore>> pending_;  // created since the last tween phase began
  bool compact_ = false;
};

}  // namespace engine
