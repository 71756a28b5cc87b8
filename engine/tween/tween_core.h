#pragma once
// Inside the tween library: what handles point at. Game code uses tween.h and tweens.h.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_id.h"

namespace engine::detail {

class SequenceCore;

// Runs a tween callback under the failure rule. The callback may replace or kill its own
// tween while it runs, so it is moved out of its slot for the call.
void RunTweenCallback(std::function<void()>& slot, std::string_view where, const Object* who);

class TweenCore {
 public:
  TweenCore() = default;
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Options.
  TweenId id;
  const Object* target = nullptr;  // what it animates, if anything, as a key (TweenId::KeyObject)
  std::shared_ptr<Lifetime> targetLife;
  double delay = 0;
  int loops = 1;  // plays in all; -1 for endless
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  bool realTime = false;
  bool recyclable = false;  // a pooling hint; changes nothing
  bool paused = false;

  // State.
  bool over = false;    // completed or killed
  bool nested = false;  // handed to a sequence, which runs it from now on
  std::weak_ptr<SequenceCore> parent;
  double elapsed = 0;  // time it has been advanced by on its own, delay included

  // One frame of its clock (top-level tweens only).
  virtual void Advance(double dt) = 0;
  // Kill with completion: it ends now as if it had played to its end.
  virtual void Complete() = 0;
  // Whether `key` is its id or its target (a sequence also answers for what it holds).
  virtual bool Matches(const TweenId& key) const;
  // False once an object it is keyed to is gone: it dies with it, without completing.
  virtual bool KeysAlive() const;
  virtual void MarkOver() { over = true; }

  int Cycles() const { return loops < 0 ? 0 : (loops < 1 ? 1 : loops); }  // 0: endless
  // The object for log lines, while it exists: the target, else an object used as id.
  const Object* Who() const;
};

// A tween of one value: reads its start when it begins (after its delay), then writes
// eased values until its end.
class Tweener : public TweenCore {
 public:
  enum class Step { Waiting, Running, Finished, Failed };

  Easing easing;
  double duration = 0;
  bool begun = false;  // the start value has been read

  // Shows the tween `time` seconds after it was started, delay included.
  Step Goto(double time);
  // Sets the end value (reading the start first if it never began); false on failure.
  bool JumpToEnd();
  // Delay and all plays (one play when endless).
  double Length() const;

  void Advance(double dt) override;
  void Complete() override;

 protected:
  virtual void Capture() = 0;
  virtual void Apply(float eased) = 0;
  virtual void ApplyEnd() = 0;
};

// A timeline of tweens and callbacks.
class SequenceCore final : public TweenCore {
 public:
  struct Element {
    double start = 0;
    std::shared_ptr<Tweener> tween;  // a tween, or else
    std::function<void()> callback;  // a callback
    bool done = false;               // in the current play
  };

  std::vector<Element> elements;  // in time order
  double duration = 0;            // of one play
  double lastStart = 0;           // where the last element added begins
  bool begun = false;
  double position = 0;  // within the current play
  int playsDone = 0;

  bool Started() const { return begun || elapsed > 0; }

  void Advance(double dt) override;
  void Complete() override;
  bool Matches(const TweenId& key) const override;
  bool KeysAlive() const override;
  void MarkOver() override;

 private:
  // Runs every element of this play that `end` has reached; false if the sequence ended.
  bool RunTo(double end);
};

// Value tweens for float, Vector2, Vector3, Quaternion and Color.
template <class T>
std::shared_ptr<Tweener> MakeValueTween(std::function<T()> get, std::function<void(T)> set, T end);

// Punches: an oscillation around the start value that dies out and ends where it began.
// A rotation punch turns by Euler angles (degrees) on top of the start rotation.
std::shared_ptr<Tweener> MakePunch(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 punch,
                                   int vibrato, float elasticity);
std::shared_ptr<Tweener> MakeRotationPunch(std::function<Quaternion()> get, std::function<void(Quaternion)> set,
                                           Vector3 punchDegrees, int vibrato, float elasticity);
// The punch's offset at progress `t` (0..1): `vibrato` swings, alternately towards
// `punch` and back past the start by `elasticity` of that, shrinking linearly to zero.
Vector3 PunchOffset(Vector3 punch, int vibrato, float elasticity, float t);

}  // namespace engine::detail
