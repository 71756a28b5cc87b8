/*
 * Runs the chest's reward flow, from a shaking chest to the next level. Open shows the closed
 * chest, and a click on the open button draws the gold and schedules Reveal, which swaps in the
 * claim button. Claiming pays the amount kept in the chest's LastRewardAmount and schedules
 * OnClose, while the next button calls OnClose directly. The handlers share that amount, so the
 * figure shown and the sum paid agree as long as nothing draws again in between.
 */
#include "ui/chest.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/buildings/currency_controller.h"
#include "game/flow/level_controller.h"
#include "presentation/particles_controller.h"
#include "ui/currency_view_controller.h"
#include "ui/fireworks.h"
#include "ui/hyper_casual_button.h"
#include "ui/ui.h"

namespace haulhold {

namespace {
void SetShown(const engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}
}  // namespace

void Chest::Play(const char* state) {
  if (animator) animator->Play(state);
}

void Chest::Activate() {
  // The object is switched on before its state is played, and Deactivate plays before switching it
  // off, so both calls find the chest's own object active.
  gameObject().SetActive(true);
  Play("Shake");
  SetReward();
}

void Chest::SetReward() {
  const int drawn = random().Range(reward.x, reward.y);
  // A negative draw cast to an unsigned type would wrap to a huge sum, so anything below 1 pays 0.
  // The default range gives 150 to 199.
  LastRewardAmount = drawn > 0 ? static_cast<uint64_t>(drawn) : 0;
}

void Chest::Open() { Play("Open"); }

void Chest::Deactivate() {
  Play("Closed");
  gameObject().SetActive(false);
}

void ChestWindow::SetOpen() {
  SetShown(rewardGroup.Get(), false);
  SetShown(openButton.Get(), true);
  SetShown(claimButton.Get(), false);
  SetShown(nextButton.Get(), true);
}

void ChestWindow::SetClaim() {
  SetShown(rewardGroup.Get(), true);
  SetShown(openButton.Get(), false);
  SetShown(claimButton.Get(), true);
  SetShown(nextButton.Get(), false);
}

void ChestWindow::ActivateAllButtons() {
  for (const auto& button : {claimButton, openButton, nextButton}) {
    if (!button) continue;
    button->PlayIconShake();
    button->ToInteractive();
  }
}

void ChestWindow::DeactivateAllButtons() {
  for (const auto& button : {claimButton, openButton, nextButton}) {
    if (!button) continue;
    button->StopIconShake();
    button->ToNonInteractive();
  }
}

void ChestWindow::Open() {
  if (chest) chest->Activate();
  SetOpen();
  ActivateAllButtons();
}

void ChestWindow::SignEvents() {
  if (claimButton) claimButton->OnClickUp().AddListener(this, &ChestWindow::OnClaimButtonClick);
  if (openButton) openButton->OnClickUp().AddListener(this, &ChestWindow::OnOpenButtonClick);
  if (nextButton) nextButton->OnClickUp().AddListener(this, &ChestWindow::OnNextButtonClick);
}

void ChestWindow::RemoveEvents() {
  // Clears the whole list, so it does not matter whether a click handler has already dropped its
  // own listener.
  for (const auto& button : {claimButton, openButton, nextButton})
    if (button) button->OnClickUp().RemoveAllListeners();
}

void ChestWindow::Reveal() {
  if (ParticlesController* particles = ParticlesController::Instance())
    if (Fireworks* fireworks = particles->FireworksEffect()) fireworks->StartFireworks();
  SetClaim();
}

void ChestWindow::OnOpenButtonClick() {
  if (chest) {
    chest->Open();
    // Replaces the draw made by Activate, and must come before the text is built: a draw of 173
    // shows "+173", and the claim later pays 173.
    chest->SetReward();
  }
  if (chestRewardText) chestRewardText->text = "+" + std::to_string(chest ? chest->LastRewardAmount : 0);
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.CreateSequence().AppendInterval(kRevealDelay).AppendCallback([this] { Reveal(); }).SetId(this);
  // The claim button is left out because it is the next one to be pressed, once Reveal shows it.
  for (const auto& button : {openButton, nextButton}) {
    if (!button) continue;
    button->StopIconShake();
    button->ToNonInteractive();
  }
  if (openButton) openButton->OnClickUp().RemoveListener(this, &ChestWindow::OnOpenButtonClick);
}

void ChestWindow::OnClaimButtonClick() {
  if (CurrencyViewController* view = CurrencyViewController::Instance())
    if (chestRewardText) view->StartTextAnimation(*chestRewardText, 0, 1);
  // The gold is paid at the click, not when the window closes, so the 1.5 second pause only delays
  // the next level.
  if (CurrencyController* wallet = CurrencyController::Instance())
    wallet->AddCustomReward(chest ? chest->LastRewardAmount : 0);
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.CreateSequence().AppendInterval(kCloseDelay).AppendCallback([this] { OnClose(); }).SetId(this);
  DeactivateAllButtons();
  if (claimButton) claimButton->OnClickUp().RemoveListener(this, &ChestWindow::OnClaimButtonClick);
}

void ChestWindow::OnNextButtonClick() {
  // No wallet call is made here, so the amount drawn by Activate is simply dropped.
  OnClose();
  if (nextButton) nextButton->OnClickUp().RemoveListener(this, &ChestWindow::OnNextButtonClick);
}

void ChestWindow::OnClose() {
  CloseNow();
  if (UI* ui = UI::Instance()) ui->HideDimmer();
  if (LevelController* levels = LevelController::Instance()) levels->ResetLevel();
}

}  // namespace haulhold
