/*
 * Runs the end-of-level windows and the star display. For the completed window a layout is chosen
 * first, and that choice decides which buttons show, which are armed and what the next button
 * does. A paying click credits the wallet, switches the buttons off, plays the reward animation
 * and, after a wait, reaches OnClose, which hands over to the chest window or resets the level.
 * The game-over window goes straight to the level reset. The stars keep their own visible flag, so
 * repeated calls to show or hide them do nothing.
 */
#include "ui/result_windows.h"

#include <string>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/buildings/currency_controller.h"
#include "game/flow/level_controller.h"
#include "ui/chest.h"
#include "ui/currency_view_controller.h"
#include "ui/hyper_casual_button.h"
#include "ui/shop_controller.h"
#include "ui/shop_window.h"
#include "ui/ui.h"

namespace haulhold {

namespace {
// Accepts null, so windows may leave out buttons and groups they don't use.
void SetShown(const engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

// Shaking icon and interactivity go together: Disarm undoes both, so a button that can't be
// clicked doesn't call for attention.
void Arm(HyperCasualButton* button) {
  if (!button) return;
  button->PlayIconShake();
  button->ToInteractive();
}

void Disarm(HyperCasualButton* button) {
  if (!button) return;
  button->StopIconShake();
  button->ToNonInteractive();
}

// Without a shop controller the reward reads as 0 and the caption shows "+0".
uint64_t LevelReward() {
  ShopController* shop = ShopController::Instance();
  return shop ? shop->LevelReward : 0;
}
}  // namespace

// ---- CompletedWindow

void CompletedWindow::UpdateInfo() {
  LevelController* levels = LevelController::Instance();
  if (levelText && levels)
    levelText->text = levels->IsBonusLevel ? std::string("BONUS LEVEL") : engine::Format("LEVEL {0}", levels->CurrentLevel);
  if (rewardText) rewardText->text = "+" + std::to_string(LevelReward());
}

void CompletedWindow::CalculateType() {
  LevelController* levels = LevelController::Instance();
  // The test for a positive interval comes first because a remainder by 0 is undefined. With an
  // interval of 3, level 6 gets the shop layout and level 7 the claim layout.
  if (shopLayoutEachNthLevel > 0 && levels && levels->CurrentLevel % shopLayoutEachNthLevel == 0) {
    SetShop();
  } else {
    SetClaim();
  }
}

// Sets all six parts on each call, so nothing from the previous layout stays visible.
void CompletedWindow::Show(bool reward, bool item, bool claim, bool multi, bool shop, bool next) {
  SetShown(rewardGroup.Get(), reward);
  SetShown(itemGroup.Get(), item);
  SetShown(claimButton.Get(), claim);
  SetShown(multiRewardButton.Get(), multi);
  SetShown(shopButton.Get(), shop);
  SetShown(nextButton.Get(), next);
}

void CompletedWindow::SetClaim() {
  // Recorded as well as shown, since ActivateAllButtons and SignEvents later read the layout to
  // treat the shop and next buttons differently.
  layout_ = Layout::Claim;
  Show(true, false, true, false, false, false);
}

void CompletedWindow::SetMultiReward() {
  layout_ = Layout::MultiReward;
  Show(true, false, false, true, false, true);
}

void CompletedWindow::SetShop() {
  layout_ = Layout::Shop;
  Show(false, true, false, false, true, true);
  Arm(nextButton.Get());
  if (nextButton) {
    // Clears whatever was signed before, so a paying handler can't run alongside OnClose when next
    // is clicked.
    nextButton->OnClickUp().RemoveAllListeners();
    nextButton->OnClickUp().AddListener(this, &CompletedWindow::OnClose);
  }
  Arm(shopButton.Get());
}

void CompletedWindow::InitializeMultiRewardButton() {
  ShopController* shop = ShopController::Instance();
  if (multiRewardButtonMultiplier)
    multiRewardButtonMultiplier->text = "Claim x" + std::to_string(shop ? shop->AdRewardMultiplier : 0);
}

void CompletedWindow::ActivateAllButtons() {
  Arm(claimButton.Get());
  Arm(multiRewardButton.Get());
  Arm(nextButton.Get());
  // The shop button is live only where it shows.
  if (layout_ == Layout::Shop) {
    Arm(shopButton.Get());
  } else {
    Disarm(shopButton.Get());
  }
}

void CompletedWindow::DeactivateAllButtons() {
  Disarm(claimButton.Get());
  Disarm(multiRewardButton.Get());
  Disarm(nextButton.Get());
  Disarm(shopButton.Get());
}

// Arms the buttons for the layout already chosen, so the layout has to be set before the window
// opens.
void CompletedWindow::Open() {
  if (UI* ui = UI::Instance()) ui->ShowDimmer();
  ActivateAllButtons();
  InitializeMultiRewardButton();
}

void CompletedWindow::CloseAnimated() { UIWindow::CloseAnimated(); }

// Reads the layout to pick next's handler: OnClose in the shop layout, the paying
// OnNextButtonClick in the others. A layout chosen after this call doesn't change handlers signed
// here.
void CompletedWindow::SignEvents() {
  if (claimButton) claimButton->OnClickUp().AddListener(this, &CompletedWindow::OnClaimButtonClick);
  if (nextButton && layout_ == Layout::Shop) {
    // In the shop layout next goes on without a reward (as SetShop signed it), once.
    nextButton->OnClickUp().RemoveListener(this, &CompletedWindow::OnClose);
    nextButton->OnClickUp().AddListener(this, &CompletedWindow::OnClose);
  } else if (nextButton) {
    nextButton->OnClickUp().AddListener(this, &CompletedWindow::OnNextButtonClick);
  }
  if (multiRewardButton) multiRewardButton->OnClickUp().AddListener(this, &CompletedWindow::OnMultiRewardButtonClick);
  if (shopButton) shopButton->OnClickUp().AddListener(this, &CompletedWindow::OnShopButtonClick);
}

void CompletedWindow::RemoveEvents() {
  // Drops every listener on these buttons, including any added from outside this window.
  for (const auto& button : {claimButton, nextButton, multiRewardButton, shopButton})
    if (button) button->OnClickUp().RemoveAllListeners();
}

void CompletedWindow::OnClaimButtonClick() {
  // Pays before the finish sequence starts; the listener is taken off at the end, so a further
  // click can't pay the same reward again.
  if (CurrencyController* wallet = CurrencyController::Instance()) wallet->AddLevelReward(1);
  OnFinishButtonClick();
  if (claimButton) claimButton->OnClickUp().RemoveListener(this, &CompletedWindow::OnClaimButtonClick);
}

void CompletedWindow::OnNextButtonClick() {
  if (CurrencyController* wallet = CurrencyController::Instance()) wallet->AddLevelReward(1);
  OnFinishButtonClick();
  if (nextButton) nextButton->OnClickUp().RemoveListener(this, &CompletedWindow::OnNextButtonClick);
}

void CompletedWindow::OnMultiRewardButtonClick() {
  // Differs from a plain claim only in this wallet call; the finish sequence and the one-time
  // listener are the same.
  if (CurrencyController* wallet = CurrencyController::Instance()) wallet->AddLevelWithAdReward();
  OnFinishButtonClick();
  if (multiRewardButton)
    multiRewardButton->OnClickUp().RemoveListener(this, &CompletedWindow::OnMultiRewardButtonClick);
}

// Opens the shop over this window without paying or closing it; the flag set on the shop window
// leaves what follows to its closing. The listener goes after one click, so the shop opens once
// per signing.
void CompletedWindow::OnShopButtonClick() {
  if (ShopWindow* shop = ShopWindow::Instance()) {
    shop->OpenAnimated();
    shop->ResetOnClose = true;
  }
  if (shopButton) shopButton->OnClickUp().RemoveListener(this, &CompletedWindow::OnShopButtonClick);
}

void CompletedWindow::OnFinishButtonClick() {
  DeactivateAllButtons();
  PlayRewardAnimations();
  CurrencyViewController* view = CurrencyViewController::Instance();
  // Waits for the text animation plus one second, so a 1.5 second animation closes after 2.5.
  // Without a currency view the wait is just the one second.
  const float wait = (view ? view->TextAnimationTime() : 0) + 1;
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.CreateSequence().AppendInterval(wait).AppendCallback([this] { OnClose(); }).SetId(this);
}

void CompletedWindow::PlayRewardAnimations() {
  if (CurrencyViewController* view = CurrencyViewController::Instance())
    if (rewardText) view->StartTextAnimation(*rewardText, 0, 1);
}

void CompletedWindow::OnClose() {
  LevelController* levels = LevelController::Instance();
  // When a chest is due and its window exists, control passes there: this window isn't closed, the
  // dimmer stays on and the level isn't reset here. If the chest window is missing, the normal
  // close below runs, so the player isn't left stuck.
  if (levels && levels->InvokeChestSpawn()) {
    if (ChestWindow* chest = ChestWindow::Instance()) {
      chest->OpenAnimated();
      return;
    }
  }
  CloseAnimated();
  if (UI* ui = UI::Instance()) ui->HideDimmer();
  if (levels) levels->ResetLevel();
}

// ---- GameOverWindow

void GameOverWindow::Open() {
  // Paired with Close, which takes the dimmer away again; the completed window does that in
  // OnClose instead.
  if (UI* ui = UI::Instance()) ui->ShowDimmer();
}

void GameOverWindow::Close() {
  if (UI* ui = UI::Instance()) ui->HideDimmer();
}

void GameOverWindow::SignEvents() {
  if (nextButton) nextButton->OnClickUp().AddListener(this, &GameOverWindow::OnNextButtonClick);
}

void GameOverWindow::RemoveEvents() {
  if (nextButton) nextButton->OnClickUp().RemoveAllListeners();
}

void GameOverWindow::OnNextButtonClick() {
  // The reset comes before the closing animation, and the listener is removed afterwards so a
  // second click can't reset the level twice.
  if (LevelController* levels = LevelController::Instance()) levels->ResetLevel();
  CloseAnimated();
  if (nextButton) nextButton->OnClickUp().RemoveListener(this, &GameOverWindow::OnNextButtonClick);
}

void GameOverWindow::SetVideo() {
  SetShown(continueButton.Get(), true);
  SetShown(nextButton.Get(), true);
}

void GameOverWindow::SetNoVideo() {
  SetShown(continueButton.Get(), false);
  SetShown(nextButton.Get(), true);
}

// ---- stars

void StarView::Awake() {
  engine::Transform& t = transform();
  // An icon that is already assigned is kept; the first child is only the fallback.
  if (!icon && t.ChildCount() > 0) icon = t.GetChild(0)->gameObject().GetComponent<engine::RectTransform>();
  // Starts at zero scale to match isVisible_ being false, so the first Show has something to grow
  // from.
  if (icon) icon->transform().SetLocalScale(engine::Vector3::zero());
}

void StarView::Show(float duration) {
  // The flag tells where the star is heading, not whether its tween has finished, so a Hide during
  // a Show is accepted and turns it round.
  if (isVisible_ || !icon) return;
  auto& tweens = scene().Module<engine::Tweens>();
  // Show and Hide both tag their tweens with the icon, so each stops the other's before starting
  // its own.
  tweens.Kill(icon.Get());
  tweens.Scale(icon->transform(), 1.0f, duration).SetId(icon.Get());
  isVisible_ = true;
}

void StarView::Hide(float duration) {
  if (!isVisible_ || !icon) return;
  auto& tweens = scene().Module<engine::Tweens>();
  tweens.Kill(icon.Get());
  tweens.Scale(icon->transform(), 0.0f, duration).SetId(icon.Get());
  isVisible_ = false;
}

void StarsView::ShowStars(float normalizedValue) {
  // Each threshold is tested on its own: with 0.3, 0.6 and 0.9, a value of 0.7 shows the first two
  // stars. Stars already showing are never hidden here, so call ResetStars before showing a lower
  // result.
  for (int i = 0; i < 3 && i < static_cast<int>(starsThershold.size()); ++i)
    if (normalizedValue > starsThershold[static_cast<size_t>(i)]) ShowStar(i);
}

void StarsView::ShowStar(int index) {
  // An index out of range or an empty entry is ignored, so there may be fewer stars than
  // thresholds.
  if (index >= 0 && index < static_cast<int>(stars.size()) && stars[static_cast<size_t>(index)])
    stars[static_cast<size_t>(index)]->Show(1);
}

void StarsView::HideStar(int index) {
  if (index >= 0 && index < static_cast<int>(stars.size()) && stars[static_cast<size_t>(index)])
    stars[static_cast<size_t>(index)]->Hide(1);
}

void StarsView::ResetStars() {
  for (const auto& star : stars)
    if (star) star->Hide(0);
}

}  // namespace haulhold
