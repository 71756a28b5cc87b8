#pragma once
// Keeps a leaderboard of each team's share of the island's territory while a level is
// played: one row per team with a tower, its percentage of the island's ground inside
// its towers' territories, ranked. It looks at the live level's towers every frame and
// measures again only when one of them claimed (its territory grew), fell or the level
// changed.
//
// The island is the level's ground: the widest box collider on the ground layer (0). A
// point inside two territories counts for the larger one.
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace haulhold {

class Leaderboard;
class LeaderboardItem;
class Level;

// A territory on the ground: its team, centre (x, z) and radius.
struct TerritoryDisc {
  int fraction = 0;
  engine::Vector2 centre;
  float radius = 0;
};

// Percent (0..100) of the rectangle [min, max] (x, z) inside each team's discs, sampled
// on a grid of `samples` × `samples` points. Teams whose discs cover none of it get 0.
std::map<int, float> TerritoryShares(engine::Vector2 min, engine::Vector2 max, const std::vector<TerritoryDisc>& discs,
                                     int samples = 64);

class TerritoryLeaderboard : public engine::Component {
 public:
  engine::Ref<haulhold::Leaderboard> leaderboard;
  // The row of the player's team.
  std::string playerName = "YOU";
  // Grid points per side of the island.
  int samples = 64;

  // Measures now and updates the rows.
  void Refresh();
  // The last measured share of a team, in percent.
  float Share(int fraction) const;

  void Update() override;

 private:
  struct Watched {
    int fraction;
    float radius;
    bool operator==(const Watched&) const = default;
  };
  std::vector<Watched> Look(const Level& level) const;
  void Rebuild(const Level& level);

  engine::Ref<Level> level_;
  std::vector<Watched> seen_;
  std::map<int, float> shares_;
  std::map<int, engine::Ref<LeaderboardItem>> rows_;
};

}  // namespace haulhold
