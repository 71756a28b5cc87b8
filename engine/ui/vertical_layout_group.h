#pragma once
#include "engine/ui/layout_group.h"

namespace engine {

// A column, first child at the top.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
