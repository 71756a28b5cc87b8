#pragma once
// The failure rule: an exception escaping a callback, a routine step, a tween callback
// or a listener is caught, logged in one line naming where, and the frame goes on.
#include <exception>
#include <string_view>
#include <utility>

namespace engine {

class Object;

namespace detail {
void LogEscapedException(std::string_view where, const Object* who, std::exception_ptr error) noexcept;
}  // namespace detail

template <class F>
bool Guarded(std::string_view where, const Object* who, F&& f) noexcept {
  try {
    std::forward<F>(f)();
    return true;
  } catch (...) {
    detail::LogEscapedException(where, who, std::current_exception());
    return false;
  }
}

template <class F>
bool Guarded(std::string_view where, F&& f) noexcept {
  return Guarded(where, nullptr, std::forward<F>(f));
}

}  // namespace engine
