/*
 * Numbers start at 1, and the atomic add keeps concurrent callers' values distinct.
 */
#include "engine/render/content_version.h"

#include <atomic>

namespace engine {

uint64_t NextContentVersion() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
