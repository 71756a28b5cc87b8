#pragma once
// Pulls the default save before its first frame, which raises
// Kovo::OnDefaultSavePulled and lets every controller load its keys.
#include "engine/core/component.h"

namespace Halvory::Kovo {

class KovoPuller : public engine::Component {
 public:
  void Start() override;
};

}  // namespace Halvory::Kovo
