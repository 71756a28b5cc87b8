#pragma once
// The shop's window, for now only what the completed and chest windows reach: its
// instance and the flag that makes its close finish the level. Its list, its unlock
// and its slot come with the shop.
#include "engine/core/scene_singleton.h"
#include "ui/ui_window.h"

namespace haulhold {

class ShopWindow : public engine::SceneSingleton<ShopWindow, UIWindow> {
 public:
  ShopWindow() = default;
  ShopWindow(const ShopWindow&) = default;

  // Closing the shop finishes the level instead of going back to the HUD.
  bool ResetOnClose = false;
};

}  // namespace haulhold
