/*
 * Plays a timeline of tweens and callbacks against one clock. Advance moves the position and has
 * RunTo bring the elements up to it, wrapping into further plays until the loop count is met;
 * Complete instead finishes what the current play has left. The done flags keep a finished element
 * from running again in the same play. Callbacks may end the sequence, so Advance and RunTo check
 * over before going on.
 */
#include "engine/tween/tween_core.h"

namespace engine::detail {

void SequenceCore::Advance(double dt) {
  elapsed += dt;
  if (begun) {
    position += dt;
  } else {
    if (elapsed < delay) return;
    begun = true;
    position = elapsed - delay;
  }
  // With duration 1, position 0.9 and dt 0.3, RunTo(1) finishes this play, then the position wraps
  // to 0.2 and RunTo(0.2) opens the next.
  for (;;) {
    if (!RunTo(position < duration ? position : duration)) return;
    if (position < duration) break;
    ++playsDone;
    int cycles = Cycles();
    if (cycles > 0 && playsDone >= cycles) {
      RunTweenCallback(onUpdate, "a sequence's update callback", Who());
      if (over) return;
      MarkOver();
      RunTweenCallback(onComplete, "a sequence's completion callback", Who());
      return;
    }
    // The next play begins with what passed the end of this one.
    position -= duration;
    // The tweens keep begun set, so a new play reuses the start values read in the first.
    for (Element& e : elements) e.done = false;
    if (duration <= 0) break;  // an empty timeline plays once per frame
  }
  RunTweenCallback(onUpdate, "a sequence's update callback", Who());
}

bool SequenceCore::RunTo(double end) {
  // Elements are never added once a sequence has begun, so the list stays put.
  for (size_t i = 0; i < elements.size(); ++i) {
    Element& e = elements[i];
    if (e.done || e.start > end) continue;
    if (e.callback) {
      // Set before the call: the slot is empty while the callback runs, so a Complete from inside
      // it would otherwise take this element for a tween and follow a null pointer.
      e.done = true;
      RunTweenCallback(e.callback, "a sequence callback", Who());
    } else {
      Tweener& t = *e.tween;
      Tweener::Step step = t.Goto(end - e.start);
      if (step == Tweener::Step::Failed) {
        MarkOver();
        return false;
      }
      if (over) return false;
      if (step != Tweener::Step::Waiting) RunTweenCallback(t.onUpdate, "a tween's update callback", t.Who());
      if (step == Tweener::Step::Finished && !over) {
        e.done = true;
        RunTweenCallback(t.onComplete, "a tween's completion callback", t.Who());
      }
    }
    if (over) return false;
  }
  return true;
}

void SequenceCore::Complete() {
  if (over) return;
  // Marked first, so a Kill from one of the callbacks below finds it already over and does
  // nothing.
  MarkOver();
  if (!KeysAlive()) return;
  // The rest of the current play happens at once, in time order.
  for (size_t i = 0; i < elements.size(); ++i) {
    Element& e = elements[i];
    if (e.done) continue;
    e.done = true;
    if (e.callback) {
      RunTweenCallback(e.callback, "a sequence callback", Who());
    } else {
      if (!e.tween->JumpToEnd()) return;
      RunTweenCallback(e.tween->onComplete, "a tween's completion callback", e.tween->Who());
    }
  }
  RunTweenCallback(onComplete, "a sequence's completion callback", Who());
}

bool SequenceCore::Matches(const TweenId& key) const {
  if (TweenCore::Matches(key)) return true;
  for (const Element& e : elements)
    if (e.tween && e.tween->Matches(key)) return true;
  return false;
}

bool SequenceCore::KeysAlive() const {
  if (!TweenCore::KeysAlive()) return false;
  for (const Element& e : elements)
    if (e.tween && !e.tween->KeysAlive()) return false;
  return true;
}

// Flags the nested tweens as well, because their handles read their own over.
void SequenceCore::MarkOver() {
  over = true;
  for (Element& e : elements)
    if (e.tween) e.tween->over = true;
}

}  // namespace engine::detail
