/*
 * Steps a scene's coroutines from start to end. Start moves a coroutine handle into shared state
 * and runs the first step; a wait records its kind and clock through BeginWait, and Advance
 * resumes the routines that Ready finds due. Stops, exceptions and normal ends meet in Finish,
 * which destroys the frame and leaves the list entry to be erased later.
 */
#include "engine/routine/routine.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

namespace detail {
void BeginWait(RoutineState& s, WaitKind kind, double duration) {
  s.wait = kind;
  s.waitFrame = s.clock->frameCount;
  s.waitStart = kind == WaitKind::RealTime ? s.clock->unscaledTime : s.clock->time;
  s.waitDuration = duration;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!owner.gameObject().ActiveInHierarchy()) {
    Log::Warning(Format("Coroutine couldn't be started because the game object '{0}' is inactive!", owner.Name()));
    return {};  // `routine` frees the unstarted coroutine
  }
  auto s = std::make_shared<detail::RoutineState>();
  s->handle = routine.handle_;
  s->generation = ++started_;
  // Set before the first resume, because awaiters and unhandled_exception reach the state through
  // the promise.
  routine.handle_.promise().state = s.get();
  // The state owns the frame from here; left set, ~Routine would destroy it a second time.
  routine.handle_ = nullptr;
  s->owner = &owner;
  s->clock = &scene_.time();
  routines_.push_back(s);
  owner.routines_.push_back(s);
  RoutineHandle handle(s);
  Resume(s);
  return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (auto s = handle.state_.lock()) Request(s);
}

void RoutineScheduler::StopAll(Component& owner) {
  if (owner.routines_.empty()) return;
  // Iterate a copy, since Finish erases from owner.routines_.
  std::vector<StatePtr> list = owner.routines_;
  for (const StatePtr& s : list) Request(s);
}

void RoutineScheduler::StopEverything() {
  std::vector<StatePtr> all = routines_;
  for (const StatePtr& s : all) {
    s->stopped = true;
    if (!s->running) Finish(s);
  }
  std::erase_if(routines_, [](const StatePtr& s) { return s->finished; });
}

void RoutineScheduler::Request(const StatePtr& s) {
  if (s->stopped || s->finished) return;
  s->stopped = true;
  // A routine that stops itself runs on to its next wait; it ends when its step returns.
  if (!s->running) Finish(s);
}

void RoutineScheduler::Finish(const StatePtr& s) {
  if (s->finished) return;
  // Marked before the frame is destroyed, so a destructor in it that stops this routine again
  // returns early.
  s->finished = true;
  if (s->owner) std::erase_if(s->owner->routines_, [&](const StatePtr& p) { return p.get() == s.get(); });
  coro::coroutine_handle<> h = s->handle;
  s->handle = nullptr;
  if (h) h.destroy();
  needsCompaction_ = true;
}

void RoutineScheduler::Resume(const StatePtr& s) {
  s->running = true;
  s->wait = detail::WaitKind::None;
  s->handle.resume();
  s->running = false;
  if (s->error) {
    detail::LogEscapedException("a routine step", s->owner, s->error);
    s->error = nullptr;
    Finish(s);
    return;
  }
  // A stop requested mid-step takes effect here, as a coroutine must be suspended before its frame
  // can be destroyed.
  if (s->stopped || s->handle.done()) Finish(s);
}

bool RoutineScheduler::Ready(detail::RoutineState& s) {
  const Time& t = *s.clock;
  // Even a zero-second wait begun in frame 10 resumes in frame 11 at the earliest.
  if (t.frameCount <= s.waitFrame) return false;  // waits end in a later frame
  switch (s.wait) {
    case detail::WaitKind::None:
    case detail::WaitKind::Frame:
      return true;
    case detail::WaitKind::GameTime:
      // Waiting 0.5 from time 2.0 is due in the first later frame whose time is 2.5 or more.
      return t.time - s.waitStart >= s.waitDuration;
    case detail::WaitKind::RealTime:
      return t.unscaledTime - s.waitStart >= s.waitDuration;
    case detail::WaitKind::Condition: {
      bool holds = false;
      try {
        holds = s.condition();
      } catch (...) {
        s.error = std::current_exception();  // the routine ends, as for its own steps
        return false;
      }
      return holds;
    }
  }
  return true;
}

void RoutineScheduler::Advance() {
  // Routines started during this phase began their waits now: they cannot be due yet.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy rather than a reference: a step may start routines and reallocate the vector.
    StatePtr s = routines_[i];
    if (s->finished || s->stopped || s->running) continue;
    if (Ready(*s)) {
      Resume(s);
    } else if (s->error) {
      detail::LogEscapedException("a routine's wait condition", s->owner, s->error);
      s->error = nullptr;
      Finish(s);
    }
  }
  // Erasing waits for the loop's end so that Finish doesn't shift entries still to be visited.
  if (needsCompaction_) {
    std::erase_if(routines_, [](const StatePtr& s) { return s->finished; });
    needsCompaction_ = false;
  }
}

int RoutineScheduler::RunningCount() const {
  return static_cast<int>(
      std::count_if(routines_.begin(), routines_.end(), [](const StatePtr& s) { return !s->finished && !s->stopped; }));
}

}  // namespace engine
