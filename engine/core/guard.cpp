/*
 * Turns an escaped exception into a single error line: where it happened, the object it ran on
 * when known, then the exception's type and message.
 */
#include "engine/core/guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
std::string TypeName(const std::type_info& info) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free; if it fails, the raw type name is
  // used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(info.name());
}
}  // namespace

namespace detail {

void LogEscapedException(std::string_view where, const Object* who, std::exception_ptr error) noexcept {
  try {
    std::string what = "unknown exception";
    try {
      // Rethrowing recovers the type behind the exception_ptr; anything not derived from
      // std::exception stays "unknown exception".
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      what = TypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
    }
    std::string line = "Exception in " + std::string(where);
    if (auto* c = dynamic_cast<const Component*>(who)) {
      line += " of " + TypeName(typeid(*c));
      // The owner is looked up only while the component is alive.
      if (c->IsAlive()) line += " on '" + c->gameObject().Name() + "'";
    } else if (auto* o = dynamic_cast<const GameObject*>(who)) {
      line += " on '" + o->Name() + "'";
    }
    Log::Error(line + ": " + what);
  } catch (...) {
    // Nothing more we can do without memory.
  }
}

}  // namespace detail
}  // namespace engine
