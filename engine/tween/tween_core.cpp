/*
 * Holds the clock and lifetime rules of single tweens. Advance adds the frame time and hands the
 * total to Goto, which reads the start value on first use and writes the value for that moment;
 * sequences call Goto directly with their own time. Value access runs guarded, and a failure ends
 * the tween without its completion callback.
 */
#include "engine/tween/tween_core.h"

#include <cmath>

#include "engine/core/guard.h"

namespace engine::detail {

void RunTweenCallback(std::function<void()>& slot, std::string_view where, const Object* who) {
  if (!slot) return;
  std::function<void()> call = std::move(slot);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly for the check
  // after the call.
  slot = nullptr;
  Guarded(where, who, call);
  if (!slot) slot = std::move(call);  // unless the callback set a new one
}

bool TweenCore::Matches(const TweenId& key) const {
  if (id.Matches(key)) return true;
  return target && key.ObjectKey() == static_cast<const void*>(target);
}

const Object* TweenCore::Who() const {
  // The lifetime is checked before the raw target pointer is handed out, as the object may be
  // gone.
  if (targetLife && targetLife->object) return target;
  const auto& idLife = id.ObjectLifetime();
  return idLife ? idLife->object : nullptr;
}

bool TweenCore::KeysAlive() const {
  if (targetLife && !targetLife->object) return false;
  const auto& idLife = id.ObjectLifetime();
  return !idLife || idLife->object;
}

// ---------------------------------------------------------------- Tweener

Tweener::Step Tweener::Goto(double time) {
  if (time < delay) return Step::Waiting;
  bool finished = false;
  bool ok = Guarded("a tween's value", Who(), [&] {
    if (!begun) {
      begun = true;
      Capture();
    }
    double t = time - delay;
    int cycles = Cycles();
    // A zero duration ends at once whatever the loop count, which also keeps it out of the
    // divisions below.
    if (duration <= 0 || (cycles > 0 && t >= duration * cycles)) {
      ApplyEnd();
      finished = true;
      return;
    }
    // Each play restarts from the start value; what passed the end of one carries into the next.
    if (t >= duration) t -= std::floor(t / duration) * duration;
    // Duration 2, no delay, time 5, endless: two whole plays are taken off, t is 1 and progress
    // 0.5.
    Apply(easing.Evaluate(static_cast<float>(t / duration)));
  });
  if (!ok) return Step::Failed;
  return finished ? Step::Finished : Step::Running;
}

bool Tweener::JumpToEnd() {
  return Guarded("a tween's value", Who(), [&] {
    if (!begun) {
      begun = true;
      Capture();
    }
    ApplyEnd();
  });
}

// Delay 0.5, duration 1 and 3 loops make 3.5; the delay is counted once, not per play.
double Tweener::Length() const {
  int cycles = Cycles();
  return delay + duration * (cycles == 0 ? 1 : cycles);
}

void Tweener::Advance(double dt) {
  elapsed += dt;
  Step step = Goto(elapsed);
  if (step == Step::Waiting) return;
  if (step == Step::Failed) {
    MarkOver();  // it cannot animate what it cannot read or write
    return;
  }
  RunTweenCallback(onUpdate, "a tween's update callback", Who());
  if (over || step != Step::Finished) return;
  // Over is set before the callback, so a Kill from inside it cannot complete the tween twice.
  MarkOver();
  RunTweenCallback(onComplete, "a tween's completion callback", Who());
}

void Tweener::Complete() {
  if (over) return;
  MarkOver();
  if (!KeysAlive() || !JumpToEnd()) return;
  RunTweenCallback(onComplete, "a tween's completion callback", Who());
}

}  // namespace engine::detail
