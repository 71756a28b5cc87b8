#pragma once
// Routines: timed behaviours written as C++20 coroutines and owned by a component.
//
//   engine::Routine Fly(Vector3 target, float time);        // member, arguments by value
//   ...
//   co_await engine::NextFrame();                           // one co_await per statement
//   co_await engine::WaitForSeconds(0.5);
//
// Starting runs the first step at once, up to the first wait. A wait resumes in a later
// frame's routine phase. Stopping ends the routine where it is; a routine that stops
// itself runs on to its next wait or its end and then ends. Never write a routine as a
// capturing lambda, and never put a co_await inside a larger expression: g++ 12
// miscompiles temporaries and captures around co_await.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/time.h"
#include "engine/routine/coroutine.h"

namespace engine {

class Component;
class Scene;
class Routine;

namespace detail {

enum class WaitKind { None, Frame, GameTime, RealTime, Condition };

struct RoutineState {
  coro::coroutine_handle<> handle;
  uint64_t generation = 0;  // the scheduler's count of started routines, at its start
  Component* owner = nullptr;
  const Time* clock = nullptr;
  WaitKind wait = WaitKind::None;
  int waitFrame = 0;         // the frame in which the wait began
  double waitStart = 0;      // clock value when the wait began
  double waitDuration = 0;
  std::function<bool()> condition;
  bool running = false;      // inside a step right now
  bool stopped = false;      // asked to end
  bool finished = false;     // ended and released
  std::exception_ptr error;
};

}  // namespace detail

// The handle of a started routine. It reads as empty once the routine has ended
// (or was asked to stop); two handles of the same routine compare equal. A routine is
// known by where its state lives and its generation: a later routine whose state the
// allocator puts at the same place is another routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit operator bool() const { return IsRunning(); }
  bool IsRunning() const {
    auto s = state_.lock();
    return s && !s->stopped && !s->finished;
  }
  const void* Identity() const { return id_; }
  uint64_t Generation() const { return generation_; }
  bool operator==(const RoutineHandle& o) const { return id_ == o.id_ && generation_ == o.generation_; }
  bool operator<(const RoutineHandle& o) const {
    return id_ != o.id_ ? std::less<const void*>()(id_, o.id_) : generation_ < o.generation_;
  }

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(const std::shared_ptr<detail::RoutineState>& s)
      : state_(s), id_(s.get()), generation_(s->generation) {}
  std::weak_ptr<detail::RoutineState> state_;
  const void* id_ = nullptr;
  uint64_t generation_ = 0;
};

class Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {
      if (state) state->error = std::current_exception();
    }
  };

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();  // never started
  }

 private:
  friend class RoutineScheduler;
  explicit Routine(coro::coroutine_handle<promise_type> h) : handle_(h) {}
  coro::coroutine_handle<promise_type> handle_;
};

namespace detail {
// The scheduler reads the clocks through this when a wait begins.
void BeginWait(RoutineState& s, WaitKind kind, double duration);
}  // namespace detail

// Resume in the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
    detail::BeginWait(*h.promise().state, detail::WaitKind::Frame, 0);
  }
  void await_resume() const noexcept {}
};

// Resume in the first later frame at which `seconds` of game time have passed.
struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
    detail::BeginWait(*h.promise().state, detail::WaitKind::GameTime, seconds);
  }
  void await_resume() const noexcept {}
};

// The same on the real (unscaled) clock.
struct WaitForSecondsRealtime {
  double seconds;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
    detail::BeginWait(*h.promise().state, detail::WaitKind::RealTime, seconds);
  }
  void await_resume() const noexcept {}
};

// Resume in the first later frame in which `object->*condition()` holds.
// Kept trivially destructible on purpose (see the g++ 12 rule above).
template <class C>
struct WaitUntil {
  C* object;
  bool (C::*condition)();
  WaitUntil(C* o, bool (C::*c)()) : object(o), condition(c) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    detail::RoutineState& s = *h.promise().state;
    C* o = object;
    bool (C::*c)() = condition;
    s.condition = [o, c] { return (o->*c)(); };
    detail::BeginWait(s, detail::WaitKind::Condition, 0);
  }
  void await_resume() const noexcept {}
};

// Runs the routines of one scene.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Scene& scene) : scene_(scene) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Registers the routine and runs its first step. Empty handle when it ended in that step.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  // Ends every routine `owner` started.
  void StopAll(Component& owner);
  void StopEverything();
  // The routine phase of a frame.
  void Advance();

  int RunningCount() const;
  Scene& scene() const { return scene_; }

 private:
  using StatePtr = std::shared_ptr<detail::RoutineState>;
  void Resume(const StatePtr& s);
  void Finish(const StatePtr& s);
  void Request(const StatePtr& s);
  bool Ready(detail::RoutineState& s);

  Scene& scene_;
  std::vector<StatePtr> routines_;  // in start order
  uint64_t started_ = 0;
  bool needsCompaction_ = false;
};

}  // namespace engine
