#pragma once
// The leaderboard of the teams' territory, built as scene objects:
//
//   TerritoryLeaderboard& board = BuildLeaderboard(*windows.hud->gameObject(), art, {});
//
// Leaderboard (Leaderboard, a column, TerritoryLeaderboard) > Row per team (LeaderboardItem:
// its background in the team's colour, the name on the left, the share on the right).
// It hangs from the top right corner of its parent, below the gold counter.
#include <string>

#include "engine/core/prefab.h"
#include "engine/math/vector2.h"

namespace engine {
class GameObject;
}

namespace haulhold {

class ArtLibrary;
class TerritoryLeaderboard;

struct LeaderboardSettings {
  // Rows shown; the rest are hidden until they rise.
  int maxCount = 4;
  // The player's team's row.
  std::string playerName = "YOU";
  engine::Vector2 rowSize{320, 66};
  // From the parent's top right corner to the list's.
  // Below the gold counter and clear of the HUD's bonus caption beside it.
  engine::Vector2 position{-36, -305};
};

// A row: its background, name and share.
engine::PrefabRef LeaderboardRowPrefab(ArtLibrary& art, engine::Vector2 size);
TerritoryLeaderboard& BuildLeaderboard(engine::GameObject& parent, ArtLibrary& art, const LeaderboardSettings& settings);

}  // namespace haulhold
