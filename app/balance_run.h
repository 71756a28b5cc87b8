#pragma once
// One level template played once by the autopilot, headless, as `haulhold --headless
// --autoplay --scene level:NAME --seed S` would play it (60 frames a second, the phone's
// portrait screen, no save folder), and what the balance wants to know of it.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/game_settings.h"

namespace haulhold::app {

struct BalanceRun {
  enum class End { Won, Lost, Unfinished };
  End end = End::Unfinished;
  double seconds = 0;  // game time to the end, or to the limit
  // Items each of the player's payments handed over, in order (payments of none left out).
  std::vector<int> itemsPerPayment;
  bool reached = false;   // a rival's territory took a building of the player's team
  bool botStuck = false;  // a bot of a standing tower did not move for kStuckSeconds
  float stuckX = 0, stuckZ = 0;  // where the first one stood
  // At the end, how far the furthest rival tower had come: its level over its last
  // (0 for one destroyed): how close the race was.
  float rivalProgress = 0;
  bool operator==(const BalanceRun&) const = default;
};

inline constexpr double kStuckSeconds = 10;

// `level` names a template of `game`; a run still going after `timeLimit` seconds of
// game time is Unfinished. False (with the reason) when there is no such template.
bool PlayOnce(const GameData& game, const std::string& level, uint64_t seed, double timeLimit, BalanceRun& run,
              std::string& error);

// One line of text and back, for runs played in other processes.
std::string ToLine(const BalanceRun& run);
bool FromLine(const std::string& line, BalanceRun& run);

}  // namespace haulhold::app
