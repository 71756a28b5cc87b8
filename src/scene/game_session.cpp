/*
 * Keeps a log of play by watching the level flow once per frame. Update cycles through menu,
 * playing and results, filling one record on the way and storing it when the results are left; the
 * reporting methods read those records, the current phase and the live controllers. Start has to
 * run first, as it subscribes to shop unlocks and sets the time from which the first wait is
 * measured.
 */
#include "scene/game_session.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/buildings/currency_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/levels_generator.h"
#include "ui/chest.h"
#include "ui/main_menu.h"
#include "ui/result_windows.h"
#include "ui/shop_controller.h"
#include "ui/shop_unlocks.h"

namespace haulhold {

// Gives "?" when there is no generator or its index falls outside templateNames, so a report line
// can still be printed.
std::string GameSession::TemplateName() const {
  const LevelsGenerator* generator = LevelsGenerator::Instance();
  if (!generator) return "?";
  const int place = generator->currentLevelsIndex;
  if (place < 0 || place >= static_cast<int>(templateNames.size())) return "?";
  return templateNames[static_cast<size_t>(place)];
}

uint64_t GameSession::Gold() const {
  const CurrencyController* wallet = CurrencyController::Instance();
  return wallet ? wallet->GoldAmount() : 0;
}

void GameSession::Start() {
  phaseSince_ = time().time;
  if (ShopUnlocks* unlocks = ShopUnlocks::Instance()) unlocks->OnUnlocked.Add(this, &GameSession::OnUnlocked);
}

void GameSession::OnUnlocked(int id) {
  const ShopUnlocks* unlocks = ShopUnlocks::Instance();
  unlocked_.push_back(unlocks ? unlocks->LookName(id) : std::to_string(id));
}

// Moves at most one phase per frame. Every wait leaves by return, so only a real change of phase
// reaches the last line and restarts the clock that Stuck reads.
void GameSession::Update() {
  const LevelController* flow = LevelController::Instance();
  if (!flow) return;
  const double now = time().time;
  switch (phase_) {
    case Phase::Menu:
      if (!flow->IsOnLevel) return;
      current_ = {};
      current_.number = flow->CurrentLevel;
      current_.templateName = TemplateName();
      current_.bonus = flow->IsBonusLevel;
      current_.goldBefore = Gold();
      // The looks gathered since the last level started belong to this record. The clear
      // afterwards puts the moved-from vector back into a known empty state for the next ones.
      current_.unlocked = std::move(unlocked_);
      unlocked_.clear();
      // Set by the first level alone. Being optional, it tells a starting purse of 0 from one not
      // yet read.
      if (!firstGold_) firstGold_ = current_.goldBefore;
      startedAt_ = now;
      phase_ = Phase::Playing;
      break;
    case Phase::Playing:
      if (!flow->IsLevelCompleted && !flow->IsLevelFailed) return;
      current_.won = flow->IsLevelCompleted;
      current_.seconds = now - startedAt_;
      // A loss skips this block, so its record keeps a reward of 0 and no chest.
      if (current_.won) {
        if (const ShopController* shop = ShopController::Instance()) current_.levelReward = shop->LevelReward;
        current_.chest = flow->InvokeChestSpawn();
      }
      phase_ = Phase::Results;
      break;
    case Phase::Results:
      // Leaving the last result window raises the level number.
      if (flow->CurrentLevel == current_.number) return;
      if (current_.chest)
        if (const ChestWindow* window = ChestWindow::Instance(); window && window->chest)
          current_.chestReward = window->chest->LastRewardAmount;
      // Read once the level number has changed rather than when the level ended, so gold gained or
      // spent while the result windows were up is included.
      current_.goldAfter = Gold();
      played_.push_back(current_);
      engine::Log::Debug(Line(current_));
      phase_ = Phase::Menu;
      break;
  }
  phaseSince_ = now;
}

// Playing enough levels is not sufficient: the main menu must be open too. With levelsToPlay at 3,
// the third record alone still gives false until that menu shows.
bool GameSession::Done() const {
  if (levelsToPlay <= 0 || static_cast<int>(played_.size()) < levelsToPlay) return false;
  const MainMenu* menu = MainMenu::Instance();
  return menu && menu->IsOpen();
}

std::string GameSession::Waiting() const {
  switch (phase_) {
    case Phase::Menu: return "the main menu's tap to play";
    case Phase::Playing:
      return engine::Format("level {0} ({1}) to end; it is still being played", current_.number,
                            current_.templateName);
    case Phase::Results: {
      const char* window = "the result windows";
      // Each later check overwrites the one before, so if several windows are open the game-over
      // window is named first, then the chest, then the completed one.
      if (const CompletedWindow* w = CompletedWindow::Instance(); w && w->IsOpen()) window = "the completed window";
      if (const ChestWindow* w = ChestWindow::Instance(); w && w->IsOpen()) window = "the chest window";
      if (const GameOverWindow* w = GameOverWindow::Instance(); w && w->IsOpen()) window = "the game-over window";
      return engine::Format("level {0} ({1}) to be left through {2}", current_.number, current_.templateName, window);
    }
  }
  return {};
}

std::string GameSession::Stuck() const {
  // Measured from the last phase change: with the default 1200 seconds, a phase entered at 100 is
  // reported only after 1300.
  if (time().time - phaseSince_ <= stuckAfter) return {};
  return Waiting();
}

std::string GameSession::Line(const LevelRecord& r) {
  std::string kind = r.templateName;
  if (r.bonus) kind += ", bonus";
  if (r.chest) kind += ", chest";
  std::string line = engine::Format("Level {0} ({1}): {2} in {3:F1} s of game time; gold {4}", r.number, kind,
                                    r.won ? "won" : "lost", r.seconds, r.goldAfter);
  for (const std::string& look : r.unlocked) line += "; unlocked " + look;
  return line;
}

std::string GameSession::Summary() const {
  int won = 0, bonus = 0, chests = 0;
  double seconds = 0;
  for (const LevelRecord& r : played_) {
    won += r.won ? 1 : 0;
    bonus += r.bonus ? 1 : 0;
    chests += r.chest ? 1 : 0;
    seconds += r.seconds;
  }
  const int count = static_cast<int>(played_.size());
  const LevelController* flow = LevelController::Instance();
  // Losses are the rest of the count, so 12 played with 11 won gives 1 lost. Before any level has
  // begun there is no first figure, and the current gold stands at both ends of the arrow.
  return engine::Format(
      "Played {0} level{1}: {2} won, {3} lost; {4} bonus level{5}, {6} chest{7}; {8:F1} s of game time; gold {9} -> "
      "{10}. Next: level {11}.",
      count, count == 1 ? "" : "s", won, count - won, bonus, bonus == 1 ? "" : "s", chests, chests == 1 ? "" : "s",
      seconds, firstGold_.value_or(Gold()), Gold(), flow ? flow->CurrentLevel : 0);
}

}  // namespace haulhold
