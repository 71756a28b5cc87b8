/*
 * Turns calls on weak handles into changes on the tween or sequence behind them. Each call locks
 * the handle first and falls through when nothing is left. Pause, Play, Kill and IsPlaying go
 * through Controlled, so a nested tween passes them to its sequence, while the option setters act
 * on the tween itself. Sequence lays out its timeline from lastStart and duration, which must be
 * settled before it starts because playback relies on the placements.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tween_core.h"

namespace engine {

namespace {

// What a handle's controls act on: a tween inside a sequence answers for the sequence.
std::shared_ptr<detail::TweenCore> Controlled(const std::weak_ptr<detail::TweenCore>& weak) {
  auto core = weak.lock();
  if (core && core->nested)
    if (auto parent = core->parent.lock()) return parent;
  return core;
}

// Timing of a tween is fixed once it is placed in a sequence or has begun.
bool TimingFixed(const detail::TweenCore& core, const char* what) {
  // A nested tween counts as fixed even before it plays, because its Length has already been used
  // to size the sequence.
  if (!core.nested && core.elapsed == 0) return false;
  Log::Warning(Format("A tween's {0} cannot change once it has started or joined a sequence.", what));
  return true;
}

}  // namespace

namespace detail {

void SetId(const std::weak_ptr<TweenCore>& core, TweenId id) {
  if (auto c = core.lock()) c->id = std::move(id);
}

void SetDelay(const std::weak_ptr<TweenCore>& core, float seconds) {
  auto c = core.lock();
  if (!c || c->over || TimingFixed(*c, "delay")) return;
  c->delay = std::max(0.0, static_cast<double>(seconds));
}

void SetLoops(const std::weak_ptr<TweenCore>& core, int count) {
  auto c = core.lock();
  // Unlike the delay, the loop count of a top-level tween may change while it runs, since it is
  // read again each frame.
  if (!c || c->over || (c->nested && TimingFixed(*c, "loops"))) return;
  // A count of -5 is stored as -1, endless; 0 is stored as it is, but Cycles treats it as one
  // play.
  c->loops = count < 0 ? -1 : count;
}

void SetRealTime(const std::weak_ptr<TweenCore>& core, bool realTime) {
  if (auto c = core.lock()) c->realTime = realTime;
}

void SetRecyclable(const std::weak_ptr<TweenCore>& core, bool recyclable) {
  if (auto c = core.lock()) c->recyclable = recyclable;
}

void SetOnComplete(const std::weak_ptr<TweenCore>& core, std::function<void()> callback) {
  if (auto c = core.lock(); c && !c->over) c->onComplete = std::move(callback);
}

void SetOnUpdate(const std::weak_ptr<TweenCore>& core, std::function<void()> callback) {
  if (auto c = core.lock(); c && !c->over) c->onUpdate = std::move(callback);
}

}  // namespace detail

// ---------------------------------------------------------------- TweenHandle

TweenHandle::TweenHandle(const std::shared_ptr<detail::TweenCore>& core) : core_(core), identity_(core.get()) {}

// Asks the tween itself, not its sequence: a nested tween that has finished still reads active
// until the whole sequence is over.
bool TweenHandle::IsActive() const {
  auto c = core_.lock();
  return c && !c->over && c->KeysAlive();
}

bool TweenHandle::IsPlaying() const {
  auto c = Controlled(core_);
  return c && !c->over && !c->paused && c->KeysAlive();
}

void TweenHandle::Pause() {
  // Only the flag changes; a paused tween is not advanced, so its elapsed time stands still and
  // Play resumes from there.
  if (auto c = Controlled(core_)) c->paused = true;
}

void TweenHandle::Play() {
  if (auto c = Controlled(core_)) c->paused = false;
}

void TweenHandle::Kill(bool complete) {
  auto c = Controlled(core_);  // kept alive while its completion runs
  if (!c || c->over) return;
  if (complete) {
    c->Complete();
  } else {
    // This only sets flags and removes nothing from the module's lists, so it may be called while
    // those lists are being walked.
    c->MarkOver();
  }
}

// ---------------------------------------------------------------- Tween

Tween::Tween(const std::shared_ptr<detail::Tweener>& core) : TweenOptions<Tween>(core) {}

std::shared_ptr<detail::Tweener> Tween::Lock() const {
  // The cast holds because a Tween is only ever made from a Tweener; an expired handle gives null.
  return std::static_pointer_cast<detail::Tweener>(core_.lock());
}

Tween& Tween::SetEase(Easing easing) {
  if (auto c = Lock()) c->easing = std::move(easing);
  return *this;
}

// ---------------------------------------------------------------- Sequence

Sequence::Sequence(const std::shared_ptr<detail::SequenceCore>& core) : TweenOptions<Sequence>(core) {}

std::shared_ptr<detail::SequenceCore> Sequence::Lock() const {
  return std::static_pointer_cast<detail::SequenceCore>(core_.lock());
}

float Sequence::Duration() const {
  auto s = Lock();
  return s ? static_cast<float>(s->duration) : 0.0f;
}

void Sequence::Add(const Tween& tween, bool join) {
  auto s = Lock();
  if (!s || s->over) return;
  if (s->Started()) {
    Log::Error("Cannot add to a sequence that has already started.");
    return;
  }
  auto t = tween.Lock();
  if (!t || t->over || t->nested || t->elapsed > 0) {
    Log::Error("Cannot add a tween to a sequence once it has started, ended or joined a sequence.");
    return;
  }
  if (t->loops < 0) {
    Log::Warning("An endless tween inside a sequence plays once.");
    // With an endless count, Goto would never report Finished, and the tween would never complete
    // inside the sequence.
    t->loops = 1;
  }
  // The module drops nested tweens from its own lists, leaving the sequence's element to own this
  // one. The link back to the parent is weak, so the two do not keep each other alive.
  t->nested = true;
  t->parent = s;
  // Append A (1 s), Append B (2 s), Join C (3 s): A starts at 0, B and C at 1, and the duration
  // becomes max(3, 1 + 3) = 4.
  double start = join ? s->lastStart : s->duration;
  s->elements.push_back({start, t, nullptr, false});
  s->lastStart = start;
  s->duration = std::max(s->duration, start + t->Length());
}

Sequence& Sequence::Append(const Tween& tween) {
  Add(tween, false);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  Add(tween, true);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  auto s = Lock();
  if (!s || s->over) return *this;
  if (s->Started()) {
    Log::Error("Cannot add to a sequence that has already started.");
    return *this;
  }
  // A Join after the interval starts with the pause, not behind it: on a 2 s timeline with a 0.5 s
  // interval, Join gives 2 and Append 2.5.
  s->lastStart = s->duration;
  s->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  auto s = Lock();
  // An empty callback is refused because playback takes an element without one for a tween.
  if (!s || s->over || !callback) return *this;
  if (s->Started()) {
    Log::Error("Cannot add to a sequence that has already started.");
    return *this;
  }
  s->elements.push_back({s->duration, nullptr, std::move(callback), false});
  s->lastStart = s->duration;
  return *this;
}

}  // namespace engine
