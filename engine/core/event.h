#pragma once
// Multicast events with the semantics the game's handlers rely on:
// - listeners run in the order they were added; adding one twice calls it twice;
// - a raise calls the listeners registered when it began (changes count from the next raise);
// - removing takes out the last matching registration; removing an absent one does nothing;
// - a listener bound to an Object, or to a shared object, is held weakly and skipped
//   once its object is gone, even within a raise that began before;
// - listeners run whatever the active state of their object.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/object.h"

namespace engine {

using ListenerId = uint64_t;

namespace detail {

// Identity of a member listener: the object and the bytes of its member pointer.
struct ListenerKey {
  const void* object = nullptr;
  unsigned char method[sizeof(void (Object::*)()) * 2] = {};
  size_t methodSize = 0;
  bool operator==(const ListenerKey& o) const {
    return object == o.object && methodSize == o.methodSize && std::memcmp(method, o.method, methodSize) == 0;
  }
};

template <class M>
ListenerKey MakeKey(const void* object, M method) {
  static_assert(sizeof(M) <= sizeof(ListenerKey::method));
  ListenerKey k;
  k.object = object;
  k.methodSize = sizeof(M);
  std::memcpy(k.method, &method, sizeof(M));
  return k;
}

// Whether the listener's object is still there.
struct ListenerGuard {
  std::shared_ptr<Lifetime> lifetime;  // for Objects
  std::weak_ptr<const void> shared;    // for shared objects
  bool watchesShared = false;
  bool Alive() const {
    if (lifetime) return lifetime->object != nullptr;
    if (watchesShared) return !shared.expired();
    return true;
  }
};

template <class C>
ListenerGuard GuardFor(C* obj) {
  ListenerGuard g;
  if constexpr (std::is_base_of_v<Object, C>) {
    g.lifetime = static_cast<const Object*>(obj)->Lifetime();
  } else if constexpr (requires { obj->weak_from_this(); }) {
    auto weak = obj->weak_from_this();
    if (!weak.expired()) {
      g.shared = std::weak_ptr<const void>(weak);
      g.watchesShared = true;
    }
  } else if constexpr (std::is_polymorphic_v<C>) {
    if (const Object* o = dynamic_cast<const Object*>(obj)) g.lifetime = o->Lifetime();
  }
  return g;
}

}  // namespace detail

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  // Listeners belong to the object that holds the event: a copy starts without any.
  Event(const Event&) {}
  Event& operator=(const Event&) {
    list_.reset();
    return *this;
  }

  template <class C, class R>
  void Add(C* obj, R (C::*method)(Args...)) {
    Listener l;
    l.key = detail::MakeKey(obj, method);
    l.guard = detail::GuardFor(obj);
    l.call = [obj, method](Args... a) { (obj->*method)(a...); };
    Insert(std::move(l));
  }
  // A free listener; remove it with the id returned.
  ListenerId Add(Callback fn) {
    Listener l;
    l.call = std::move(fn);
    l.id = ++lastId_;
    ListenerId id = l.id;
    Insert(std::move(l));
    return id;
  }
  // Like Add(fn), skipped and removable with `owner`'s lifetime.
  template <class C>
  ListenerId Add(C* owner, Callback fn) {
    Listener l;
    l.call = std::move(fn);
    l.guard = detail::GuardFor(owner);
    l.id = ++lastId_;
    ListenerId id = l.id;
    Insert(std::move(l));
    return id;
  }

  template <class C, class R>
  void Remove(C* obj, R (C::*method)(Args...)) {
    RemoveLast([&, key = detail::MakeKey(obj, method)](const Listener& l) { return l.id == 0 && l.key == key; });
  }
  void Remove(ListenerId id) {
    RemoveLast([id](const Listener& l) { return l.id == id; });
  }
  // Removes every registration of this member listener.
  template <class C, class R>
  void RemoveAll(C* obj, R (C::*method)(Args...)) {
    auto key = detail::MakeKey(obj, method);
    while (RemoveLast([&](const Listener& l) { return l.id == 0 && l.key == key; })) {
    }
  }
  void Clear() { list_.reset(); }

  bool HasListeners() const { return ListenerCount() > 0; }
  int ListenerCount() const {
    if (!list_) return 0;
    int n = 0;
    for (const auto& l : *list_)
      if (l.guard.Alive()) ++n;
    return n;
  }

  void Raise(Args... args) const { RaiseSnapshot(list_, args...); }
  void operator()(Args... args) const { Raise(args...); }

 private:
  template <class...>
  friend class ActionEvent;
  struct Listener;
  using Snapshot = std::shared_ptr<const std::vector<Listener>>;

  static void RaiseSnapshot(Snapshot snapshot, Args... args) {
    if (!snapshot) return;
    for (const Listener& l : *snapshot) {
      if (!l.guard.Alive()) continue;
      Guarded("an event listener", [&] { l.call(args...); });
    }
  }

  struct Listener {
    Callback call;
    detail::ListenerKey key;
    detail::ListenerGuard guard;
    ListenerId id = 0;  // 0 for member listeners
  };

  // Copy on write: a raise in progress keeps its snapshot.
  std::vector<Listener>& Mutable() {
    if (!list_) {
      list_ = std::make_shared<std::vector<Listener>>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<std::vector<Listener>>(*list_);
    }
    return *list_;
  }
  void Insert(Listener l) {
    auto& v = Mutable();
    // Drop listeners whose objects are gone while we are copying anyway.
    std::erase_if(v, [](const Listener& x) { return !x.guard.Alive(); });
    v.push_back(std::move(l));
  }
  template <class P>
  bool RemoveLast(P pred) {
    if (!list_) return false;
    for (size_t i = list_->size(); i-- > 0;) {
      if (pred((*list_)[i])) {
        auto& v = Mutable();
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }

  std::shared_ptr<std::vector<Listener>> list_;
  ListenerId lastId_ = 0;
};

// The event of an interface button: listeners wired in the scene (persistent, called
// first) and listeners added at run time, both called from snapshots taken at the raise.
template <class... Args>
class ActionEvent {
 public:
  using Callback = std::function<void(Args...)>;

  void AddPersistentListener(Callback fn) { persistent_.Add(std::move(fn)); }
  template <class C, class R>
  void AddPersistentListener(C* obj, R (C::*method)(Args...)) {
    persistent_.Add(obj, method);
  }
  int GetPersistentEventCount() const { return persistent_.ListenerCount(); }

  template <class C, class R>
  void AddListener(C* obj, R (C::*method)(Args...)) {
    runtime_.Add(obj, method);
  }
  ListenerId AddListener(Callback fn) { return runtime_.Add(std::move(fn)); }
  // Removes every run-time registration of the listener.
  template <class C, class R>
  void RemoveListener(C* obj, R (C::*method)(Args...)) {
    runtime_.RemoveAll(obj, method);
  }
  void RemoveListener(ListenerId id) { runtime_.Remove(id); }
  // Removes the run-time listeners only; the scene's wiring stays.
  void RemoveAllListeners() { runtime_.Clear(); }
  int RuntimeListenerCount() const { return runtime_.ListenerCount(); }

  // Both sets are taken as the click starts: a persistent listener that adds or removes
  // run-time ones changes the next click, not this one.
  void Invoke(Args... args) const {
    typename Event<Args...>::Snapshot persistent = persistent_.list_;
    typename Event<Args...>::Snapshot runtime = runtime_.list_;
    Event<Args...>::RaiseSnapshot(std::move(persistent), args...);
    Event<Args...>::RaiseSnapshot(std::move(runtime), args...);
  }

 private:
  Event<Args...> persistent_;
  Event<Args...> runtime_;
};

}  // namespace engine
