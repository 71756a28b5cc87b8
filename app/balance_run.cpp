/*
 * Plays one level template from a seed to its end or its time limit in a headless driver, and
 * condenses it into a BalanceRun. PlayOnce builds the scene and adds a BalanceProbe, which gathers
 * what has to be caught while the level runs: payments, lost buildings and stuck bots. Once the
 * driver stops, PlayOnce reads the outcome and the rival towers before it returns. ToLine and
 * FromLine carry the result between processes and must agree on the order of fields.
 */
#include "app/balance_run.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless/driver.h"
#include "game/buildings/building.h"
#include "game/buildings/fractions_utility.h"
#include "game/buildings/tower.h"
#include "game/carrying/backpack.h"
#include "game/characters/bot.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "game/flow/level.h"
#include "game/flow/level_controller.h"
#include "game/flow/levels_generator.h"
#include "scene/level_scene.h"

namespace haulhold::app {

namespace {

constexpr double kFrameTime = 1.0 / 60;
constexpr float kMoved = 0.5f;  // how far a bot goes before it counts as moving

// Watches the level while it runs: the player's payments, its buildings, the bots.
class BalanceProbe : public engine::Component {
 public:
  // Set by PlayOnce after the component is made; Update does nothing until then. The probe does
  // not own it.
  BalanceRun* run = nullptr;

  void Update() override {
    LevelController* flow = LevelController::Instance();
    PlayerController* controller = PlayerController::Inctance();
    LevelsGenerator* generator = LevelsGenerator::Instance();
    Character* player = controller ? controller->Player() : nullptr;
    Level* level = generator ? generator->CurrentLevel() : nullptr;
    if (!run || !flow || !player || !level) return;
    // Also once the level is over: the building whose fall lost it fell in that frame.
    for (const auto& building : level->Buildings())
      if (building && building->IsDestroyed() && FractionsUtility::IsInFraction(*building, *player))
        run->reached = true;
    if (!flow->IsOnLevel) return;
    WatchPayments(*player);
    for (const auto& ref : level->Bots()) {
      Bot* bot = ref.Get();
      if (!bot || !bot->gameObject().ActiveInHierarchy()) continue;
      engine::Vector3 at = bot->transform().Position();
      auto [it, added] = bots_.try_emplace(bot->GetInstanceID(), Track{at, time().time});
      if (added) continue;
      // Distance is taken from the last reference point, not from the last frame, so a slow walk
      // still resets the clock once it passes 0.5, while pacing within that radius does not.
      if ((at - it->second.at).magnitude() > kMoved) it->second = {at, time().time};
      else if (time().time - it->second.since > kStuckSeconds && !run->botStuck) {
        run->botStuck = true;
        run->stuckX = at.x;
        run->stuckZ = at.z;
      }
    }
  }

 private:
  struct Track {
    engine::Vector3 at;
    double since;
  };

  // Records a payment when it stops: 7 items carried when paying began and 2 at the stop give 5.
  // One still going when the level ends is not recorded, as Update returns before this call.
  void WatchPayments(Character& player) {
    const Backpack* backpack = player.ResourcesModule().Backpack();
    if (!backpack) return;
    const bool paying = player.ResourcesModule().IsPaying();
    const int carried = backpack->CurrentItemsCount();
    if (paying && !wasPaying_) carriedAtStart_ = carried;
    if (!paying && wasPaying_ && carriedAtStart_ > carried) run->itemsPerPayment.push_back(carriedAtStart_ - carried);
    wasPaying_ = paying;
  }

  bool wasPaying_ = false;
  int carriedAtStart_ = 0;
  std::unordered_map<int, Track> bots_;
};

}  // namespace

bool PlayOnce(const GameData& game, const std::string& level, uint64_t seed, double timeLimit, BalanceRun& run,
              std::string& error) {
  run = {};
  engine::headless::DriverConfig config;
  config.deltaTime = kFrameTime;
  config.scene.seed = seed;
  engine::headless::Driver driver(config);
  LevelSceneOptions options;
  options.level = level;
  options.autopilot = true;
  // The one way to fail; `run` then holds its defaults.
  if (!BuildLevelScene(driver.scene(), game, options, error)) return false;
  driver.scene().CreateObject("BalanceProbe").AddComponent<BalanceProbe>().run = &run;
  auto finished = [] {
    const LevelSession* session = LevelSession::Instance();
    return session && session->Finished().has_value();
  };
  // The limit becomes a count of frames: 600 s at 1/60 s each are 36000.
  driver.RunUntil(finished, static_cast<int>(timeLimit / kFrameTime));
  const LevelSession* session = LevelSession::Instance();
  const PlayerController* controller = PlayerController::Inctance();
  const LevelsGenerator* generator = LevelsGenerator::Instance();
  if (controller && controller->Player() && generator && generator->CurrentLevel())
    for (const auto& ref : generator->CurrentLevel()->Buildings()) {
      const Building* b = ref.Get();
      if (!b || !engine::ComponentCast<Tower>(b) || FractionsUtility::IsInFraction(*b, *controller->Player())) continue;
      // With 5 levels `last` is 4, and a current number of 2 gives 0.5. A tower with a single
      // level has 0 here and is left out below, which avoids dividing by zero.
      const int last = static_cast<int>(b->levels.size()) - 1;
      if (!b->IsDestroyed() && last > 0)
        run.rivalProgress = std::max(run.rivalProgress, static_cast<float>(b->CurrentLevelNumber()) / last);
    }
  if (session && session->Finished()) {
    run.end = session->Finished()->won ? BalanceRun::End::Won : BalanceRun::End::Lost;
    run.seconds = session->Finished()->seconds;
  } else {
    run.end = BalanceRun::End::Unfinished;
    run.seconds = timeLimit;
  }
  return true;
}

// 17 and 9 significant digits bring a double and a float back exactly, so a forked run equals one
// played in this process. A win in 41.5 s with a rival at 0.5 and payments of 3 and 4 items reads
// "0 41.5 0 0 0 0 0.5 2 3 4"; the 2 counts the payments.
std::string ToLine(const BalanceRun& run) {
  std::string line = std::to_string(static_cast<int>(run.end));
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, " %.17g", run.seconds);
  line += seconds;
  line += run.reached ? " 1" : " 0";
  line += run.botStuck ? " 1" : " 0";
  char at[64];
  std::snprintf(at, sizeof at, " %.9g %.9g", static_cast<double>(run.stuckX), static_cast<double>(run.stuckZ));
  line += at;
  std::snprintf(at, sizeof at, " %.9g", static_cast<double>(run.rivalProgress));
  line += at;
  line += " " + std::to_string(run.itemsPerPayment.size());
  for (int n : run.itemsPerPayment) line += " " + std::to_string(n);
  return line;
}

// Fills a local result and moves it over at the end, so a refused line leaves `run` as it was. A
// missing number, an end outside 0 to 2 or a word left over after the counted payments refuses the
// line.
bool FromLine(const std::string& line, BalanceRun& run) {
  std::istringstream in(line);
  int end = 0, reached = 0, stuck = 0;
  size_t payments = 0;
  BalanceRun out;
  if (!(in >> end >> out.seconds >> reached >> stuck >> out.stuckX >> out.stuckZ >> out.rivalProgress >> payments) ||
      end < 0 || end > 2)
    return false;
  out.end = static_cast<BalanceRun::End>(end);
  out.reached = reached != 0;
  out.botStuck = stuck != 0;
  for (size_t i = 0; i < payments; ++i) {
    int n = 0;
    if (!(in >> n)) return false;
    out.itemsPerPayment.push_back(n);
  }
  std::string rest;
  if (in >> rest) return false;
  run = std::move(out);
  return true;
}

}  // namespace haulhold::app
