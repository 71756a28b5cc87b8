#pragma once
// The shop's unlock flow over its collection of looks. The shop lists one cell per
// look; the unlock button pays the price through the shop controller, spins the slot
// to a look not yet owned, and once it is shown marks it bought and revealed, wears
// it, and offers the slot's claim. The price grows by priceStep per look owned; the
// shop's bar shows the share owned; tapping an owned look's cell wears it. With every
// look owned the unlock button is off; with too little gold it shakes and nothing is
// paid.
//
// Saved in the default save: "ownedLooks" (unsigned 64-bit, a bit per look id, default
// 0) and "chosenLook" (int, the look worn, default -1 for none). A saved bit or choice
// that names no look of the collection is ignored.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace haulhold {

class Buyable;
class ShopItem;

class ShopUnlocks : public engine::SceneSingleton<ShopUnlocks> {
 public:
  static constexpr const char* kOwnedKey = "ownedLooks";
  static constexpr const char* kChosenKey = "chosenLook";
  static constexpr int kMaxLooks = 64;

  ShopUnlocks() = default;
  ShopUnlocks(const ShopUnlocks& other)
      : SceneSingleton(other),
        buyables(other.buyables),
        names(other.names),
        firstPrice(other.firstPrice),
        priceStep(other.priceStep),
        affordableColor(other.affordableColor),
        unaffordableColor(other.unaffordableColor),
        refuseShake(other.refuseShake) {}

  // The collection in shop order; each id (0..63) is its saved bit.
  std::vector<engine::Ref<Buyable>> buyables;
  // The name of each look, by the buyable's place.
  std::vector<std::string> names;
  // The first look's price; each look owned adds priceStep.
  uint64_t firstPrice = 150;
  uint64_t priceStep = 100;
  // The unlock price's colour when the gold is there, and when it is not.
  engine::Color affordableColor = engine::Color::white();
  engine::Color unaffordableColor{1, 0.55f, 0.5f, 1};
  // Canvas units the unlock button swings by when the gold is short.
  float refuseShake = 24;

  uint64_t OwnedMask() const { return owned_; }
  bool IsOwned(int id) const;
  int OwnedCount() const;
  int LookCount() const { return static_cast<int>(buyables.size()); }
  bool AllOwned() const { return OwnedCount() >= LookCount(); }
  // The look worn; -1 for none.
  int Chosen() const { return chosen_; }
  // The next look's price.
  uint64_t Price() const;
  // A look is left and the wallet holds its price.
  bool CanUnlock() const;
  // "" for an id that is no look's.
  std::string LookName(int id) const;
  Buyable* Find(int id) const;
  // The look the running unlock lands on; -1 when none runs.
  int Unlocking() const { return unlocking_; }

  // Raised with the look to wear (-1: none): when the save is loaded and on each choice.
  engine::Event<int> OnChosenChanged;
  // Raised with the look drawn as its unlock starts (before the slot spins to it), and
  // with the look once the slot shows it.
  engine::Event<int> OnUnlockStarted;
  engine::Event<int> OnUnlocked;

  // The shop's unlock: pays, draws a look not owned, saves it owned and spins the slot
  // to it. Nothing when CanUnlock() is false.
  void Unlock();
  // The unlock button's answer to a tap it cannot serve: it shakes.
  void RefuseUnlock();
  // Wears an owned look and saves the choice; a look not owned is refused with a line.
  void Choose(int id);
  // The cells, the bar, the price and the unlock button as the collection stands.
  void RefreshShop();

  // The default save's handler.
  void Load();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void CreateCells();
  void OnSpinComplete(int id);
  void OnWindowOpened(engine::Component* window);

  uint64_t owned_ = 0;
  int chosen_ = -1;
  int unlocking_ = -1;
  bool cellsMade_ = false;
  int shownOwned_ = -1;  // the bar's last share, to animate changes only
  engine::Ref<ShopItem> popOnOpen_;
  engine::TweenHandle shake_;
};

}  // namespace haulhold
