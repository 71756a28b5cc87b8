#include "ui/shop_window.h"

#include <string>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/flow/level_controller.h"
#include "ui/chest.h"
#include "ui/hud.h"
#include "ui/hyper_casual_button.h"
#include "ui/main_menu.h"
#include "ui/shop_controller.h"
#include "ui/shop_unlocks.h"
#include "ui/spinning_slot_window.h"
#include "ui/ui.h"
#include "util/utilities.h"

namespace haulhold {

void ShopWindow::Start() {
  UIWindow::Start();
  Initialize();
}

void ShopWindow::Initialize() {
  ShopController* shop = ShopController::Instance();
  if (getGoldButtonPriceText) getGoldButtonPriceText->text = std::to_string(shop ? shop->AdvertisementReward() : 0);
}

void ShopWindow::SignEvents() {
  if (closeButton) closeButton->OnClickUp().AddListener(this, &ShopWindow::OnCloseButtonClick);
  if (unlockButton) unlockButton->OnClickUp().AddListener(this, &ShopWindow::OnUnlockButtonClick);
}

void ShopWindow::RemoveEvents() {
  if (closeButton) closeButton->OnClickUp().RemoveAllListeners();
  if (unlockButton) unlockButton->OnClickUp().RemoveAllListeners();
}

void ShopWindow::Open() {
  if (UI* ui = UI::Instance()) ui->ShowDimmer();
  ActivateAllButtons();
  // The unlock flow shows what is owned and switches the unlock button off when all is.
  if (ShopUnlocks* unlocks = ShopUnlocks::Instance()) unlocks->RefreshShop();
}

void ShopWindow::ActivateAllButtons() {
  if (closeButton) closeButton->Activate();
  if (unlockButton) unlockButton->Activate();
}

void ShopWindow::DeactivateAllButtons() {
  if (closeButton) closeButton->Deactivate();
  if (unlockButton) unlockButton->Deactivate();
}

void ShopWindow::OnCloseButtonClick() {
  LevelController* levels = LevelController::Instance();
  UI* ui = UI::Instance();
  if (ResetOnClose) {
    ChestWindow* chest = ChestWindow::Instance();
    if (levels && levels->InvokeChestSpawn() && chest) {
      chest->OpenAnimated();
    } else {
      CloseAnimated();
      if (ui) ui->HideDimmer();
      if (levels) levels->ResetLevel();
    }
    ResetOnClose = false;
  } else {
    // Back into the game without the shop's dimmer: the HUD while a level runs, and
    // the main menu when none does (the HUD alone has no way on).
    if (ui) ui->HideDimmer();
    if (levels && levels->IsOnLevel) {
      if (HUD* hud = HUD::Instance()) hud->OpenAnimated();
      levels->ContinueLevel();
    } else if (MainMenu* menu = MainMenu::Instance()) {
      menu->OpenAnimated();
    }
  }
  if (closeButton) closeButton->OnClickUp().RemoveListener(this, &ShopWindow::OnCloseButtonClick);
}

void ShopWindow::OnUnlockButtonClick() {
  ShopUnlocks* unlocks = ShopUnlocks::Instance();
  // Too little gold, or nothing left to unlock: the button says so and the slot stays shut.
  if (unlocks && !unlocks->CanUnlock()) {
    unlocks->RefuseUnlock();
    return;
  }
  SpinningSlotWindow* slot = SpinningSlotWindow::Instance();
  if (slot) {
    slot->SetSpin();
    slot->OpenAnimated();
  }
  if (unlocks) unlocks->Unlock();
}

void ShopWindow::SnapTo(engine::RectTransform& item) {
  if (scrollRect) Utilities::SnapVerticallyAnimated(*scrollRect, item, kSnapTime);
}

}  // namespace haulhold
