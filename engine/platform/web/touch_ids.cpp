/*
 * Keeps two parallel arrays indexed by finger number; releasing only marks a slot free, so other
 * fingers' numbers never shift.
 */
#include "engine/platform/web/touch_ids.h"

#include <algorithm>

namespace engine::web {

int TouchIds::Find(long identifier, bool add) {
  // A freed slot keeps its old identifier, so `used_` must be checked too. With 0 and 2 in use, a
  // new finger gets 1.
  for (size_t i = 0; i < identifiers_.size(); ++i)
    if (used_[i] && identifiers_[i] == identifier) return static_cast<int>(i);
  if (!add) return -1;
  for (size_t i = 0; i < identifiers_.size(); ++i)
    if (!used_[i]) {
      identifiers_[i] = identifier;
      used_[i] = true;
      return static_cast<int>(i);
    }
  identifiers_.push_back(identifier);
  used_.push_back(true);
  return static_cast<int>(identifiers_.size() - 1);
}

void TouchIds::Release(int finger) {
  if (finger >= 0 && static_cast<size_t>(finger) < used_.size()) used_[static_cast<size_t>(finger)] = false;
}

void TouchIds::ReleaseAll() { std::fill(used_.begin(), used_.end(), false); }

}  // namespace engine::web
