/*
 * Turns a handler's runtime type into a short readable class name; if demangling fails, the raw
 * mangled name goes through the same cut.
 */
#include "save/kovo_file_save_handler.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Halvory::Kovo {

std::string HandlerTypeName(const IKovoFileSaveHandler& handler) {
  const char* mangled = typeid(handler).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Template arguments may hold "::" too; cut at the last one before any '<'.
  const size_t angle = name.find('<');
  // Without a '<', angle is npos and the whole name is searched.
  const size_t colons = name.rfind("::", angle);
  if (colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

}  // namespace Halvory::Kovo
