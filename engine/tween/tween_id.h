#pragma once
// What tweens are keyed by: anything comparable — an object (a Transform or a rectangle
// transform counts as its scene object), an instance id, a routine handle (that routine,
// not a later one whose state sits at the same address), a string, a pointer. Keys of
// different kinds never match. A key made from an object also watches it: tweens keyed
// to an object die with it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

class RoutineHandle;
class Transform;

class TweenId {
 public:
  TweenId() = default;
  TweenId(std::nullptr_t) {}
  TweenId(int number) : kind_(Kind::Number), number_(number) {}
  TweenId(const Object* object);
  TweenId(const Object& object) : TweenId(&object) {}
  TweenId(const Transform* transform);
  TweenId(const Transform& transform) : TweenId(&transform) {}
  TweenId(const RoutineHandle& routine);
  TweenId(const void* pointer) : kind_(pointer ? Kind::Pointer : Kind::None), pointer_(pointer) {}
  TweenId(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
  TweenId(const char* text) : TweenId(std::string(text)) {}
  TweenId(std::string_view text) : TweenId(std::string(text)) {}

  // The object a key made from `object` stands for: itself, or the object of a
  // component that is its object's transform (a rectangle transform).
  static const Object* KeyObject(const Object* object);

  bool IsNone() const { return kind_ == Kind::None; }
  bool IsObject() const { return kind_ == Kind::Object; }
  // The object this key stands for (its identity), or null.
  const void* ObjectKey() const { return kind_ == Kind::Object ? pointer_ : nullptr; }
  const std::shared_ptr<detail::Lifetime>& ObjectLifetime() const { return life_; }

  // Same kind and same value; an empty key matches nothing, not even another empty key.
  bool Matches(const TweenId& o) const;

 private:
  enum class Kind : uint8_t { None, Number, Object, Pointer, Routine, Text };
  Kind kind_ = Kind::None;
  int number_ = 0;
  uint64_t generation_ = 0;  // of a routine
  const void* pointer_ = nullptr;
  std::string text_;
  std::shared_ptr<detail::Lifetime> life_;
};

}  // namespace engine
