#pragma once
// Follows the game from level to level for the lines a run prints: each level's
// number, template, whether it was a bonus or chest level, how it ended, the game time
// it took and the gold once its result windows were left; then a summary. It also
// tells when the run it was asked for is over (that many levels, and the main menu of
// the next one shown) and when the game seems stuck (a level, with its windows, that
// has not moved on for `stuckAfter` seconds of game time).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_singleton.h"

namespace haulhold {

class GameSession : public engine::SceneSingleton<GameSession> {
 public:
  struct LevelRecord {
    int number = 0;
    std::string templateName;
    bool bonus = false;
    bool chest = false;    // a chest followed it
    bool won = false;
    double seconds = 0;    // game time from its start to its end
    uint64_t levelReward = 0;  // what the completed window offered (0 after a loss)
    uint64_t chestReward = 0;  // what the chest held, when there was one
    uint64_t goldBefore = 0;
    uint64_t goldAfter = 0;
    // Looks unlocked in the shop since the last level ended (before this one began).
    std::vector<std::string> unlocked;
  };

  // The catalogue's templates by place: the starting ones, then the random ones.
  std::vector<std::string> templateNames;
  // 0: the session never ends by itself.
  int levelsToPlay = 0;
  double stuckAfter = 20 * 60;

  const std::vector<LevelRecord>& Played() const { return played_; }
  // The asked-for levels are played and the next one's main menu is open.
  bool Done() const;
  // What it is waiting for, when that has taken longer than `stuckAfter`; empty otherwise.
  std::string Stuck() const;

  // "Level 5 (ridge, chest): won in 40.1 s of game time; gold 391", then "; unlocked
  // Top Hat" for each look unlocked before it began.
  static std::string Line(const LevelRecord& record);
  // "Played 12 levels: 11 won, 1 lost; 3 bonus levels, 2 chests; 512.3 s of game time;
  // gold 0 -> 812. Next: level 13."
  std::string Summary() const;

  void Start() override;
  void Update() override;

 private:
  enum class Phase { Menu, Playing, Results };
  std::string TemplateName() const;
  uint64_t Gold() const;
  // Where the game stands, for a stuck run's line.
  std::string Waiting() const;

  void OnUnlocked(int id);

  Phase phase_ = Phase::Menu;
  std::vector<std::string> unlocked_;  // since the last level ended
  LevelRecord current_;
  double phaseSince_ = 0;
  double startedAt_ = 0;
  std::optional<uint64_t> firstGold_;
  std::vector<LevelRecord> played_;
};

}  // namespace haulhold
