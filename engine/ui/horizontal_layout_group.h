#pragma once
#include "engine/ui/layout_group.h"

namespace engine {

// A row, first child on the left.
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace engine
