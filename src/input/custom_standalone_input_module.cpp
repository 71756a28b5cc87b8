/*
 * Publishes the module through the scene static when it wakes, and hands out the first touch's
 * pointer data.
 */
#include "input/custom_standalone_input_module.h"

#include "engine/input/input.h"

namespace haulhold {

void CustomStandaloneInputModule::Awake() {
  engine::StandaloneInputModule::Awake();
  *Instance = this;
}

void CustomStandaloneInputModule::OnDestroy() {
  engine::StandaloneInputModule::OnDestroy();
  // Clears the slot only while it still holds this module, so a successor that has already woken
  // stays published.
  if (*Instance == this) *Instance = nullptr;
}

engine::PointerEventData& CustomStandaloneInputModule::GetPointerData() {
  bool pressed = false, released = false;
  return GetTouchPointerEventData(input().GetTouch(0), pressed, released);
}

}  // namespace haulhold
