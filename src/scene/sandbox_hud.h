#pragma once
// The sandbox's counter: how many items the character carries.
#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "scene/sandbox_runner.h"

namespace haulhold {

class SandboxHud : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  engine::Ref<SandboxRunner> runner;

  void LateUpdate() override;

 private:
  int shown_ = -1;
};

}  // namespace haulhold
