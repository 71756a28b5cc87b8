#pragma once
// Browser touch identifiers as the engine's finger numbers: each new finger takes the
// lowest free number, as phones number them, and gives it back when it lifts.
#include <vector>

namespace engine::web {

class TouchIds {
 public:
  // The finger's number; a new finger gets one when `add`, else -1 for one not known.
  int Find(long identifier, bool add);
  void Release(int finger);
  void ReleaseAll();

 private:
  std::vector<long> identifiers_;
  std::vector<bool> used_;
};

}  // namespace engine::web
