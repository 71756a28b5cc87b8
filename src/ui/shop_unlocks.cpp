/*
 * Keeps which looks are owned and worn, sells the next one and redraws the shop to match. Load
 * reads the save and Start builds the cells; both call RefreshShop, so either may run first. A
 * purchase goes from Unlock through the slot's callback to OnSpinComplete, and unlocking_ holds
 * the look's id in between. While it is set, no second purchase can start and the shop does not
 * show the new look as owned.
 */
#include "ui/shop_unlocks.h"

#include <bit>
#include <string>

#include "audio/vibration_controller.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/buildings/currency_controller.h"
#include "save/kovo.h"
#include "ui/hyper_casual_button.h"
#include "ui/progress_bar.h"
#include "ui/shop_controller.h"
#include "ui/shop_item.h"
#include "ui/shop_window.h"
#include "ui/spinning_slot_window.h"

namespace haulhold {

using Halvory::Kovo::Kovo;

namespace {
// Ids outside 0..63 give an empty mask and so read as not owned; shifting by a negative count or
// by 64 and more would be undefined. Bit(3) is 8.
uint64_t Bit(int id) { return id >= 0 && id < ShopUnlocks::kMaxLooks ? uint64_t{1} << id : 0; }
}  // namespace

void ShopUnlocks::Awake() {
  Kovo::OnDefaultSavePulled().Add(this, &ShopUnlocks::Load);
  UIWindow::OnOpen().Add(this, &ShopUnlocks::OnWindowOpened);
}

void ShopUnlocks::OnDestroy() {
  // Both events are static and can outlive this object, so a handler left behind would be called
  // on a destroyed one.
  Kovo::OnDefaultSavePulled().RemoveAll(this, &ShopUnlocks::Load);
  UIWindow::OnOpen().RemoveAll(this, &ShopUnlocks::OnWindowOpened);
}

void ShopUnlocks::Start() {
  CreateCells();
  RefreshShop();
}

void ShopUnlocks::Load() {
  owned_ = Kovo::Load<uint64_t>(kOwnedKey, 0);
  chosen_ = Kovo::Load<int>(kChosenKey, -1);
  // Needs owned_ loaded first. With a mask of 5 (looks 0 and 2), a saved choice of 1 falls back to
  // -1.
  if (!IsOwned(chosen_)) chosen_ = -1;
  // Makes the refresh set the bar at once instead of animating from the share shown before the
  // load.
  shownOwned_ = -1;
  RefreshShop();
  OnChosenChanged.Raise(chosen_);
}

Buyable* ShopUnlocks::Find(int id) const {
  for (const auto& b : buyables)
    if (b && b->Id() == id) return b.Get();
  return nullptr;
}

bool ShopUnlocks::IsOwned(int id) const { return (owned_ & Bit(id)) != 0 && Find(id) != nullptr; }

// Walks the collection and not the mask's bits, so a saved bit without a look raises neither the
// price nor the bar.
int ShopUnlocks::OwnedCount() const {
  int n = 0;
  for (const auto& b : buyables)
    if (b && (owned_ & Bit(b->Id()))) ++n;
  return n;
}

// With 150 and 100, three owned looks make the next one cost 450.
uint64_t ShopUnlocks::Price() const { return firstPrice + priceStep * static_cast<uint64_t>(OwnedCount()); }

bool ShopUnlocks::CanUnlock() const {
  CurrencyController* wallet = CurrencyController::Instance();
  return unlocking_ < 0 && !AllOwned() && wallet && wallet->GoldAmount() >= Price();
}

std::string ShopUnlocks::LookName(int id) const {
  for (size_t i = 0; i < buyables.size() && i < names.size(); ++i)
    if (buyables[i] && buyables[i]->Id() == id) return names[i];
  return {};
}

void ShopUnlocks::Unlock() {
  if (!CanUnlock()) return;
  ShopController* shop = ShopController::Instance();
  if (!shop) return;
  // BuyNext charges this field, so it is set first, and before the new bit is added to owned_,
  // which would raise Price() by a step.
  shop->CurrentItemPrice = Price();
  shop->BuyNext();
  std::vector<int> left;
  for (const auto& b : buyables)
    if (b && !(owned_ & Bit(b->Id()))) left.push_back(b->Id());
  // The whole-number Range leaves its upper end out: with three looks left the index is 0, 1 or 2.
  const int id = left[static_cast<size_t>(random().Range(0, static_cast<int>(left.size())))];
  // Owned from the payment on: a game that ends mid-spin keeps what it paid for.
  owned_ |= Bit(id);
  Kovo::Save(kOwnedKey, owned_);
  // Set before the event, so a handler that refreshes the shop still finds this look held back.
  unlocking_ = id;
  OnUnlockStarted.Raise(id);
  engine::Log::Info(engine::Format("Shop: unlocking {0} for {1} gold", LookName(id), shop->CurrentItemPrice));
  // The callback keeps a Ref and no bare pointer, because this object may be gone when the spin
  // ends.
  engine::Ref<ShopUnlocks> self = this;
  if (SpinningSlotWindow* slot = SpinningSlotWindow::Instance(); slot && slot->gameObject().ActiveInHierarchy()) {
    slot->Spin(Find(id), [self, id] {
      if (self) self->OnSpinComplete(id);
    });
  } else {
    // With no slot on screen the unlock finishes within this call.
    OnSpinComplete(id);
  }
}

void ShopUnlocks::OnSpinComplete(int id) {
  // Cleared before Choose and the refresh below; otherwise RefreshShop would put the question mark
  // back over the new picture, and CanUnlock would stay false.
  unlocking_ = -1;
  if (Buyable* b = Find(id)) {
    if (ShopItem* cell = b->ShopItem()) {
      cell->MarkBought();
      cell->MarkRevealed();
      // Kept for the next opening of the shop, since Popup does nothing on a hidden cell.
      popOnOpen_ = cell;
    }
  }
  Choose(id);
  if (SpinningSlotWindow* slot = SpinningSlotWindow::Instance()) slot->SetClaim();
  if (VibrationController* vibration = VibrationController::Instance()) vibration->TriggerSuccess();
  RefreshShop();
  OnUnlocked.Raise(id);
}

void ShopUnlocks::RefuseUnlock() {
  ShopWindow* window = ShopWindow::Instance();
  HyperCasualButton* button = window ? window->unlockButton.Get() : nullptr;
  if (!button) return;
  engine::Transform& shaken = button->baseRect ? button->baseRect->transform() : button->transform();
  auto& tweens = scene().Module<engine::Tweens>();
  // Back where it stood before swinging again.
  shake_.Kill(true);
  shake_ = tweens.PunchPosition(shaken, {refuseShake, 0, 0}, 0.4f, 8, 1).SetRealTime();
  if (VibrationController* vibration = VibrationController::Instance()) vibration->TriggerWarning();
}

void ShopUnlocks::Choose(int id) {
  if (!IsOwned(id)) {
    engine::Log::Warning(engine::Format("Shop: look {0} is not owned and cannot be worn", id));
    return;
  }
  chosen_ = id;
  Kovo::Save(kChosenKey, chosen_);
  RefreshShop();
  OnChosenChanged.Raise(chosen_);
}

void ShopUnlocks::CreateCells() {
  ShopWindow* window = ShopWindow::Instance();
  // The flag stops a second call from listing the looks twice, and is set only once the window,
  // its template and its content are there.
  if (cellsMade_ || !window || !window->shopItemPrefab || !window->content) return;
  cellsMade_ = true;
  for (const auto& b : buyables) {
    if (!b) continue;
    ShopItem* cell = scene().Instantiate(*window->shopItemPrefab, &window->content->transform()).GetComponent<ShopItem>();
    if (!cell) continue;
    cell->Initialize(*b);
    if (auto* button = cell->gameObject().GetComponent<HyperCasualButton>()) {
      if (window->scrollRect) button->SetScrollRect(window->scrollRect.Get());
      engine::Ref<ShopUnlocks> self = this;
      const int id = b->Id();
      // Ownership is checked at the tap, so the same listener serves the cell before and after its
      // unlock. A tap on a locked look is dropped here, without the warning Choose would log.
      button->OnClickUp().AddPersistentListener([self, id] {
        if (self && self->IsOwned(id)) self->Choose(id);
      });
    }
  }
}

void ShopUnlocks::RefreshShop() {
  for (const auto& b : buyables) {
    ShopItem* cell = b ? b->ShopItem() : nullptr;
    if (!cell) continue;
    // The look being spun for is not shown before the slot shows it.
    if (IsOwned(b->Id()) && b->Id() != unlocking_) {
      cell->MarkRevealed();
    } else {
      cell->MarkAvailable();
    }
    if (auto* button = cell->gameObject().GetComponent<HyperCasualButton>()) {
      if (b->Id() == chosen_) {
        button->ShowIndicator();
      } else {
        button->HideIndicator();
      }
    }
  }
  ShopController* shop = ShopController::Instance();
  // During a spin this is already the price after the running purchase, as its look counts as
  // owned from the payment on.
  if (shop) shop->CurrentItemPrice = Price();
  ShopWindow* window = ShopWindow::Instance();
  if (!window) return;
  // The bar leaves out the look being spun for: with four of ten owned and one of them still
  // spinning it reads 3 / 10, then 4 / 10 once the spin is over.
  const int owned = OwnedCount() - (unlocking_ >= 0 ? 1 : 0);
  if (ProgressBar* bar = window->progressBar.Get()) {
    const float share = LookCount() > 0 ? static_cast<float>(owned) / static_cast<float>(LookCount()) : 0;
    // Only a change on a visible window is animated; the first draw and a hidden window take the
    // fill directly.
    if (shownOwned_ >= 0 && owned != shownOwned_ && window->gameObject().ActiveInHierarchy()) {
      bar->UpdateFillAnimated(share);
    } else {
      bar->UpdateFillNow(share);
    }
    if (bar->Text()) bar->Text()->text = engine::Format("{0} / {1}", owned, LookCount());
  }
  shownOwned_ = owned;
  if (window->unlockButtonPriceText) {
    engine::Text& price = *window->unlockButtonPriceText;
    price.text = AllOwned() ? std::string("ALL OWNED") : std::to_string(Price());
    CurrencyController* wallet = CurrencyController::Instance();
    price.color = AllOwned() || (wallet && wallet->GoldAmount() >= Price()) ? affordableColor : unaffordableColor;
  }
  // This only switches the button off. ShopWindow::Open activates it before calling RefreshShop,
  // and the reverse order would leave it on with nothing to sell.
  if (HyperCasualButton* unlock = window->unlockButton.Get(); unlock && AllOwned() && window->IsOpen())
    unlock->Deactivate();
}

void ShopUnlocks::OnWindowOpened(engine::Component* window) {
  // The event is shared by the windows, so openings of others are passed over.
  if (window != ShopWindow::Instance()) return;
  if (ShopItem* cell = popOnOpen_.Get()) cell->Popup();
  // One pop per unlock: later openings stay still.
  popOnOpen_ = nullptr;
}

}  // namespace haulhold
