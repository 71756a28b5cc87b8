#pragma once
// The scene's interface input module: the engine's, published for the scene's tools and
// tutorials, with the pointer data of the first touch.
#include "engine/core/scene_static.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/standalone_input_module.h"

namespace haulhold {

class CustomStandaloneInputModule : public engine::StandaloneInputModule {
 public:
  static inline engine::SceneStatic<CustomStandaloneInputModule*> Instance;

  // The data kept for the first touch, made if there is none and brought up to now by
  // the module's touch lookup (whether it was pressed or released is not returned).
  // Valid until the module forgets that finger; do not keep it across frames.
  engine::PointerEventData& GetPointerData();

  void Awake() override;
  void OnDestroy() override;

 protected:
  using engine::StandaloneInputModule::GetPointerData;
};

}  // namespace haulhold
