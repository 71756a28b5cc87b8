/*
 * Turns each wallet reward into a burst of coins. Start subscribes to the wallet and to the
 * particles; Play picks a source and keeps its counter in target_, which OnArrived uses to animate
 * the right icon.
 */
#include "ui/reward_coins.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/buildings/currency_controller.h"
#include "ui/attractable_particle_system.h"
#include "ui/currency_view_controller.h"
#include "ui/ui_window.h"

namespace haulhold {

void RewardCoins::Start() {
  if (CurrencyController* wallet = CurrencyController::Instance()) wallet->OnReward.Add(this, &RewardCoins::Play);
  if (coins) coins->OnCollidedWithParticle().Add(this, &RewardCoins::OnArrived);
}

void RewardCoins::OnDestroy() {
  // Keeps the wallet from calling a component that is gone.
  if (CurrencyController* wallet = CurrencyController::Instance()) wallet->OnReward.RemoveAll(this, &RewardCoins::Play);
}

void RewardCoins::Play() {
  if (!coins) return;
  for (const Source& s : sources) {
    // The first open, complete source wins, so the order of sources matters when several windows
    // are open.
    if (!s.window || !s.window->IsOpen() || !s.from || !s.to) continue;
    target_ = s.to;
    coins->target = &s.to->gameObject();
    coins->PlayMultiple(s.from->transform().Position(), attractionDelay, count);
    return;
  }
}

void RewardCoins::OnArrived() {
  ++arrived_;
  CurrencyViewController* view = CurrencyViewController::Instance();
  if (view && target_) view->AnimateCoinIcon(*target_);
}

}  // namespace haulhold
