// The preference store's reader on arbitrary text: never a crash, and what it accepts
// is written back to text that reads to the same values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/storage/preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto values = engine::PreferenceStore::Parse(text, &error);
  if (!values) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  auto again = engine::PreferenceStore::Parse(engine::PreferenceStore::Serialize(*values));
  if (!again || *again != *values) __builtin_trap();
  return 0;
}
