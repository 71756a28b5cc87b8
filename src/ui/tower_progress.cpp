/*
 * Shows how far the player's tower has come and praises level gains. Watch picks the tower and
 * notes the starting levels when the live level changes, and is tried again while no tower has
 * been noted in an initialized level. Update then compares the current levels with those notes and
 * touches the bars only when their value changed. A value of -1 in shown_ or shownStep_ means
 * nothing has been shown yet.
 */
#include "ui/tower_progress.h"

#include <algorithm>

#include "game/buildings/fractions_utility.h"
#include "game/buildings/price.h"
#include "game/buildings/tower.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "game/flow/level.h"
#include "game/flow/levels_generator.h"
#include "ui/praise_texts.h"
#include "ui/progress_bar.h"
#include "ui/progress_bar_elements.h"

namespace haulhold {

namespace {
const Character* Player() {
  PlayerController* controller = PlayerController::Inctance();
  return controller ? controller->Player() : nullptr;
}

bool Mine(const Building& b, const Character& player) {
  return !b.IsDestroyed() && FractionsUtility::IsInFraction(b, player);
}

// Of the live price, the share paid (0 when it asks for nothing).
float PaidShare(const Building& b) {
  const auto price = b.Price();
  if (!price) return 0;
  uint64_t total = 0, left = 0;
  for (const auto& c : price->Currencies()) {
    total += c->Price();
    // Capping what is left at the full price keeps the unsigned subtraction below from wrapping.
    // Prices 100 and 50 with 40 and 50 left give 60 / 150 = 0.4.
    left += std::min(c->CurrentPrice(), c->Price());
  }
  return total > 0 ? static_cast<float>(total - left) / static_cast<float>(total) : 0;
}
}  // namespace

float TowerProgress::Progress(const Tower& tower) {
  // The first level is the starting point, not a step: four levels make three steps.
  const int steps = static_cast<int>(tower.levels.size()) - 1;
  // One level or none leaves no way to go, so it counts as complete and the division below never
  // sees 0.
  if (steps <= 0) return 1;
  if (tower.IsFullyUpgraded()) return 1;
  const float done = static_cast<float>(std::clamp(tower.CurrentLevelNumber(), 0, steps));
  // With four levels, level 1 reached and half the next price paid, this is (1 + 0.5) / 3 = 0.5.
  return std::clamp((done + PaidShare(tower)) / static_cast<float>(steps), 0.0f, 1.0f);
}

void TowerProgress::Watch(Level& level) {
  level_ = &level;
  tower_ = nullptr;
  levels_.clear();
  shown_ = -1;
  shownStep_ = -1;
  const Character* player = Player();
  if (!player) return;
  for (const auto& b : level.Buildings()) {
    if (!b || !Mine(*b, *player)) continue;
    auto* tower = dynamic_cast<Tower*>(b.Get());
    if (!tower) continue;
    if (!tower_) tower_ = tower;
    levels_[tower->GetInstanceID()] = tower->CurrentLevelNumber();
  }
  // Uses the same step count as Progress, so bar and step row agree.
  if (steps && tower_) steps->CreateBars(std::max(0, static_cast<int>(tower_->levels.size()) - 1));
}

void TowerProgress::Update() {
  LevelsGenerator* generator = LevelsGenerator::Instance();
  Level* level = generator ? generator->CurrentLevel() : nullptr;
  if (!level) return;
  // Buildings start in the level's first frames: watch once they have.
  if (level != level_.Get() || (!tower_ && level->IsInitialized() && levels_.empty())) Watch(*level);
  const Character* player = Player();
  if (!player) return;
  bool rose = false;
  for (const auto& b : level->Buildings()) {
    auto* tower = dynamic_cast<Tower*>(b.Get());
    if (!tower || !Mine(*tower, *player)) continue;
    // A tower seen for the first time is only noted, so gaining a tower earns no praise by itself.
    auto [it, added] = levels_.try_emplace(tower->GetInstanceID(), tower->CurrentLevelNumber());
    if (!added && tower->CurrentLevelNumber() > it->second) rose = true;
    // Drops are stored too, so climbing back afterwards counts as a rise again.
    it->second = tower->CurrentLevelNumber();
  }
  // Raised once per frame, however many towers rose in it.
  if (rose && praise) praise->ShowPraiseText();
  if (!tower_) return;
  const float progress = Progress(*tower_);
  if (bar && progress != shown_) {
    // The first value after Watch is set at once, so the bar does not animate over from the
    // previous level's fill.
    if (shown_ < 0) {
      bar->UpdateFillNow(progress);
    } else {
      bar->UpdateFillAnimated(progress);
    }
    shown_ = progress;
  }
  if (steps && tower_->CurrentLevelNumber() != shownStep_) {
    shownStep_ = tower_->CurrentLevelNumber();
    steps->UpdateBars(shownStep_);
  }
}

}  // namespace haulhold
