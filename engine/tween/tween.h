#pragma once
// Handles of tweens and sequences. A handle is weak: it reads as inactive once its
// tween has completed or been killed, and every call on an inactive handle does nothing.
// Options chain: tweens.Scale(t, 1.2f, 0.1f).SetEase(Ease::OutBack).SetId(this).
#include <functional>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/tween_id.h"

namespace engine {

class Tweens;

namespace detail {
class TweenCore;
class Tweener;
class SequenceCore;
void SetId(const std::weak_ptr<TweenCore>& core, TweenId id);
void SetDelay(const std::weak_ptr<TweenCore>& core, float seconds);
void SetLoops(const std::weak_ptr<TweenCore>& core, int count);
void SetRealTime(const std::weak_ptr<TweenCore>& core, bool realTime);
void SetRecyclable(const std::weak_ptr<TweenCore>& core, bool recyclable);
void SetOnComplete(const std::weak_ptr<TweenCore>& core, std::function<void()> callback);
void SetOnUpdate(const std::weak_ptr<TweenCore>& core, std::function<void()> callback);
}  // namespace detail

// Any tween or sequence.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Not yet completed or killed, and no object it is keyed to is gone (a tween waiting
  // out its delay is active).
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  explicit operator bool() const { return IsActive(); }

  void Pause();
  void Play();
  // Stops it without its completion callback; with `complete` it first jumps to its end
  // and runs its completion. A tween inside a sequence answers for its whole sequence.
  void Kill(bool complete = false);

  // Two handles of the same tween compare equal.
  const void* Identity() const { return identity_; }
  bool operator==(const TweenHandle& o) const { return identity_ == o.identity_; }

 protected:
  explicit TweenHandle(const std::shared_ptr<detail::TweenCore>& core);
  std::weak_ptr<detail::TweenCore> core_;
  const void* identity_ = nullptr;
};

// Options shared by tweens and sequences; each returns the handle for chaining.
template <class Self>
class TweenOptions : public TweenHandle {
 public:
  using TweenHandle::TweenHandle;

  // The key Kill finds it by, besides its target.
  Self& SetId(TweenId id) {
    detail::SetId(core_, std::move(id));
    return self();
  }
  // Seconds before it begins (read once, before its first play; only until it starts).
  Self& SetDelay(float seconds) {
    detail::SetDelay(core_, seconds);
    return self();
  }
  // Plays in all (-1: endless); each play restarts from the start value.
  Self& SetLoops(int count) {
    detail::SetLoops(core_, count);
    return self();
  }
  // Advance by the real (unscaled) frame time instead of game time.
  Self& SetRealTime(bool realTime = true) {
    detail::SetRealTime(core_, realTime);
    return self();
  }
  // A pooling hint; it changes no behaviour.
  Self& SetRecyclable(bool recyclable = true) {
    detail::SetRecyclable(core_, recyclable);
    return self();
  }
  // Runs once it has played to its end, or when killed with completion.
  Self& OnComplete(std::function<void()> callback) {
    detail::SetOnComplete(core_, std::move(callback));
    return self();
  }
  // Runs after every frame in which it changed its value.
  Self& OnUpdate(std::function<void()> callback) {
    detail::SetOnUpdate(core_, std::move(callback));
    return self();
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// A tween of one value.
class Tween : public TweenOptions<Tween> {
 public:
  Tween() = default;
  Tween& SetEase(Easing easing);
  Tween& SetEase(Ease ease, float overshoot) { return SetEase(Easing(ease, overshoot)); }

 private:
  friend class Tweens;
  friend class Sequence;
  explicit Tween(const std::shared_ptr<detail::Tweener>& core);
  std::shared_ptr<detail::Tweener> Lock() const;
};

// A timeline. Elements are placed when added, before the sequence starts:
//   Append          the tween begins where the timeline ends so far
//   Join            the tween begins with the element added before it
//   AppendInterval  the timeline grows by a pause
//   AppendCallback  the callback runs where the timeline ends so far
// Each frame the position advances by the frame's time and every element it reaches
// runs, so time left over past one element carries into the next (and into the next
// play, with loops). A tween's own delay counts inside its place on the timeline; its
// own loops play in full there (an endless one plays once); its own real-time setting is
// the sequence's.
class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;
  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  // Length of one play.
  float Duration() const;

 private:
  friend class Tweens;
  explicit Sequence(const std::shared_ptr<detail::SequenceCore>& core);
  std::shared_ptr<detail::SequenceCore> Lock() const;
  void Add(const Tween& tween, bool join);
};

}  // namespace engine
