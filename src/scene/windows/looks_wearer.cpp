/*
 * Dresses its object in the look chosen in ShopUnlocks, at Start and on each change, until it is
 * destroyed.
 */
#include "scene/windows/looks_wearer.h"

#include "art/art_library.h"
#include "art/looks.h"
#include "engine/core/game_object.h"
#include "ui/shop_unlocks.h"

namespace haulhold {

void WornLook::Start() {
  ShopUnlocks* unlocks = ShopUnlocks::Instance();
  if (!unlocks) return;
  unlocks->OnChosenChanged.Add(this, &WornLook::Wear);
  Wear(unlocks->Chosen());
}

void WornLook::OnDestroy() {
  if (ShopUnlocks* unlocks = ShopUnlocks::Instance()) unlocks->OnChosenChanged.RemoveAll(this, &WornLook::Wear);
}

void WornLook::Wear(int id) {
  if (id == worn_) return;
  // A failed attempt leaves -1, so choosing the same look again retries it.
  worn_ = WearLook(gameObject(), ArtLibrary::Of(scene()), id) ? id : -1;
}

}  // namespace haulhold
