/*
 * Keeps a process-wide list of type-erased values, each with its reset function, and runs the
 * resets in registration order.
 */
#include "engine/core/scene_static.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct Entry {
  void* value;
  void (*reset)(void*);
};
// Built on first use, so statics constructed in other source files can register during their own
// initialization.
std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

namespace detail {
void RegisterSceneStatic(void* value, void (*reset)(void*)) { Registry().push_back({value, reset}); }
void UnregisterSceneStatic(void* value) {
  auto& r = Registry();
  r.erase(std::remove_if(r.begin(), r.end(), [&](const Entry& e) { return e.value == value; }), r.end());
}
}  // namespace detail

void ResetSceneStatics() {
  for (const Entry& e : Registry()) e.reset(e.value);
}

}  // namespace engine
