#include "engine/core/object.h"

#include <atomic>

namespace engine {

namespace {
// Instance ids are unique for the life of the process.
std::atomic<int> nextInstanceId{1};
}  // namespace

Object::Object()
    : instanceId_(nextInstanceId.fetch_add(1, std::memory_order_relaxed)),
      lifetime_(std::make_shared<detail::Lifetime>(detail::Lifetime{this})) {}

Object::Object(const Object&) : Object() {}

Object& Object::operator=(const Object&) { return *this; }

Object::~Object() { lifetime_->object = nullptr; }

}  // namespace engine
