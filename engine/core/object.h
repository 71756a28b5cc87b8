#pragma once
// Every scene object and component is an Object: it has a process-unique instance id
// and a lifetime block that checked references (Ref) and event listeners watch.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct Lifetime {
  Object* object;  // null once the object is gone
};
}  // namespace detail

// Thrown when code reaches through an empty reference; the frame catches and logs it.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  Object();
  Object(const Object&);             // a copy is a new object: new id, new lifetime
  Object& operator=(const Object&);  // keeps this object's identity
  virtual ~Object();

  int GetInstanceID() const { return instanceId_; }
  // False once the object has been destroyed (after the end of its frame).
  bool IsAlive() const { return lifetime_->object != nullptr; }
  const std::shared_ptr<detail::Lifetime>& Lifetime() const { return lifetime_; }

 protected:
  // Marks the object gone for every reference and listener.
  void MarkDead() { lifetime_->object = nullptr; }

 private:
  int instanceId_;
  std::shared_ptr<detail::Lifetime> lifetime_;
};

// A checked reference to an Object (or to an interface of one). It reads as empty
// once the object is gone, the way the game's "if it exists" tests expect.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  Ref(T& p) { Reset(&p); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

  Ref& operator=(std::nullptr_t) {
    life_.reset();
    ptr_ = nullptr;
    return *this;
  }
  Ref& operator=(T* p) {
    Reset(p);
    return *this;
  }

  T* Get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
  operator T*() const { return Get(); }
  T* operator->() const {
    T* p = Get();
    if (!p) throw MissingReferenceError("reference to an object that does not exist");
    return p;
  }
  T& operator*() const { return *operator->(); }

  // Identity, kept even after the object is gone.
  const void* Identity() const { return ptr_; }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return Identity() == o.Identity();
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class U>
  friend class Ref;

  void Reset(T* p) {
    ptr_ = p;
    if (!p) {
      life_.reset();
      return;
    }
    if constexpr (std::is_base_of_v<Object, T>) {
      life_ = static_cast<const Object*>(p)->Lifetime();
    } else {
      const Object* o = dynamic_cast<const Object*>(p);
      if (o) {
        life_ = o->Lifetime();
      } else {
        life_.reset();
        ptr_ = nullptr;
      }
    }
  }

  std::shared_ptr<detail::Lifetime> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
