#pragma once
// The shop: a scrolling list of collectable items with an unlock button that leads to
// the spinning slot, a progress bar and a close button. Entered from the completed
// window's shop layout (ResetOnClose set), closing it finishes the level: the chest
// window on a chest level, else the next level. Entered any other way, closing it goes
// back into the game: the HUD while a level runs, else the main menu.
//
// The list is not filled by the window itself; the unlock flow (ShopUnlocks) fills it,
// gates the unlock button on the price and spins the slot to the item won.
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_singleton.h"
#include "ui/ui_window.h"

namespace engine {
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace haulhold {

class HyperCasualButton;
class ProgressBar;

class ShopWindow : public engine::SceneSingleton<ShopWindow, UIWindow> {
 public:
  static constexpr float kSnapTime = 1;

  ShopWindow() = default;
  ShopWindow(const ShopWindow&) = default;

  // Holds the items.
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<HyperCasualButton> closeButton;
  engine::Ref<HyperCasualButton> unlockButton;
  // A template whose root carries a ShopItem.
  engine::PrefabRef shopItemPrefab;
  engine::Ref<engine::Text> unlockButtonPriceText;
  engine::Ref<engine::Text> getGoldButtonPriceText;
  engine::Ref<haulhold::ProgressBar> progressBar;

  // Closing the shop finishes the level instead of going back to the HUD.
  bool ResetOnClose = false;

  // The get-gold offer's amount.
  void Initialize();
  void InitializeShopItems() {}
  void UpdateProgressBar() {}
  void ActivateAllButtons();
  void DeactivateAllButtons();
  // Scrolls the list over a second so that `item` comes into view.
  void SnapTo(engine::RectTransform& item);

  void OnCloseButtonClick();
  void OnUnlockButtonClick();

  // The window's first-frame step, then Initialize().
  void Start() override;

 protected:
  void Open() override;
  void Close() override {}
  void SignEvents() override;
  void RemoveEvents() override;
};

}  // namespace haulhold
