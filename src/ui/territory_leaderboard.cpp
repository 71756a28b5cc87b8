/*
 * Estimates each team's share of the ground by sampling a grid of points, and shows the shares as
 * ranked rows. Update follows the generator's current level: a new level rebuilds the rows, and
 * after that a cheap list of team and radius per tower is compared with the last one, so the
 * sampling runs only on a difference. Rebuild has to fill rows_ before it calls Refresh, because
 * Refresh only writes to rows that exist.
 */
#include "ui/territory_leaderboard.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "game/buildings/area.h"
#include "game/buildings/fractions_controller.h"
#include "game/buildings/tower.h"
#include "game/characters/character.h"
#include "game/characters/player_controller.h"
#include "game/flow/level.h"
#include "game/flow/levels_generator.h"
#include "ui/leaderboard.h"

namespace haulhold {

namespace {
constexpr const char* kTeamNames[] = {"BLUE", "RED", "GREEN", "ORANGE", "VIOLET", "CYAN", "MAGENTA", "YELLOW"};

struct Ground {
  engine::Vector2 min, max;
  bool found = false;
};

// The level's ground: its widest box on the ground layer.
Ground FindGround(const Level& level) {
  Ground g;
  // Starting at 0 with a strict comparison means a flat box with no area is never chosen, and the
  // first of two equal boxes is kept.
  float widest = 0;
  for (const engine::BoxCollider* box : level.gameObject().GetComponentsInChildren<engine::BoxCollider>(true)) {
    if (box->gameObject().Layer() != 0) continue;
    const engine::Vector3 scale = box->transform().LossyScale();
    // A mirrored object has a negative scale; the absolute value keeps the extents positive, so
    // size 10 at scale -2 gives 20.
    const float w = std::fabs(box->Size().x * scale.x), d = std::fabs(box->Size().z * scale.z);
    if (w * d <= widest) continue;
    widest = w * d;
    const engine::Vector3 c = box->transform().TransformPoint(box->Center());
    g = {{c.x - w / 2, c.z - d / 2}, {c.x + w / 2, c.z + d / 2}, true};
  }
  return g;
}

const Character* Player() {
  PlayerController* controller = PlayerController::Inctance();
  return controller ? controller->Player() : nullptr;
}

// The living towers whose territory shows.
std::vector<const Tower*> Towers(const Level& level) {
  std::vector<const Tower*> towers;
  for (const auto& b : level.Buildings()) {
    const auto* tower = dynamic_cast<const Tower*>(b.Get());
    // Callers take Fractions().front() unchecked, so a tower without a fraction must be dropped
    // here. The cast also filters out buildings of other kinds.
    if (!tower || tower->IsDestroyed() || tower->Fractions().empty()) continue;
    const Area* area = tower->Area();
    // Look and Refresh dereference the area without a test and rely on this one.
    if (!area || !area->gameObject().ActiveInHierarchy()) continue;
    towers.push_back(tower);
  }
  return towers;
}
}  // namespace

std::map<int, float> TerritoryShares(engine::Vector2 min, engine::Vector2 max, const std::vector<TerritoryDisc>& discs,
                                     int samples) {
  std::map<int, float> shares;
  // Enters every team first, so a team that owns no point, or an early return below, still yields
  // 0 rather than a missing key.
  for (const TerritoryDisc& d : discs) shares[d.fraction] = 0;
  // An empty rectangle or grid has nothing to sample, and the division by the total below needs
  // samples above 0.
  if (samples <= 0 || max.x <= min.x || max.y <= min.y) return shares;
  std::map<int, int> counts;
  for (int i = 0; i < samples; ++i) {
    for (int j = 0; j < samples; ++j) {
      // Cell centres, so a square's grid covers it evenly.
      const engine::Vector2 p{min.x + (max.x - min.x) * (static_cast<float>(i) + 0.5f) / static_cast<float>(samples),
                              min.y + (max.y - min.y) * (static_cast<float>(j) + 0.5f) / static_cast<float>(samples)};
      const TerritoryDisc* owner = nullptr;
      for (const TerritoryDisc& d : discs) {
        // Squared lengths spare a root per test; a point exactly on the rim counts as inside.
        if ((p - d.centre).sqrMagnitude() > d.radius * d.radius) continue;
        // The comparison is strict, so of two equal radii the disc listed first keeps the point.
        if (!owner || d.radius > owner->radius) owner = &d;
      }
      if (owner) ++counts[owner->fraction];
    }
  }
  // Multiplied as floats, so a large grid cannot overflow an int. With 64 samples the total is
  // 4096, and a team owning 1024 points gets 25 percent.
  const float total = static_cast<float>(samples) * static_cast<float>(samples);
  for (auto& [fraction, share] : shares) share = 100.0f * static_cast<float>(counts[fraction]) / total;
  return shares;
}

float TerritoryLeaderboard::Share(int fraction) const {
  auto it = shares_.find(fraction);
  return it == shares_.end() ? 0 : it->second;
}

// The list follows the order of the level's buildings, so a tower that is added, lost or moved in
// that order also makes it differ from seen_.
std::vector<TerritoryLeaderboard::Watched> TerritoryLeaderboard::Look(const Level& level) const {
  std::vector<Watched> seen;
  for (const Tower* tower : Towers(level))
    seen.push_back({static_cast<int>(tower->Fractions().front()), tower->Area()->Radius()});
  return seen;
}

void TerritoryLeaderboard::Update() {
  LevelsGenerator* generator = LevelsGenerator::Instance();
  Level* level = generator ? generator->CurrentLevel() : nullptr;
  if (!level || !leaderboard) return;
  if (level != level_.Get()) {
    // Must be set before Rebuild, whose closing Refresh reads the level from level_.
    level_ = level;
    Rebuild(*level);
    return;
  }
  if (Look(*level) != seen_) Refresh();
}

void TerritoryLeaderboard::Rebuild(const Level& level) {
  leaderboard->Clear();
  shares_.clear();
  seen_.clear();
  rows_.clear();
  const Character* player = Player();
  FractionsController* fractions = FractionsController::Instance();
  // Used as a sorted set: several towers of one team collapse into a single row, and rows are
  // added in ascending fraction order.
  std::map<int, bool> teams;
  for (const Tower* tower : Towers(level)) teams[static_cast<int>(tower->Fractions().front())] = true;
  for (const auto& [fraction, _] : teams) {
    const bool mine = player && !player->Fractions().empty() && static_cast<int>(player->Fractions().front()) == fraction;
    const engine::Color color = fractions ? fractions->GetColor(static_cast<FractionType>(fraction)) : engine::Color::grey();
    // The player's own team takes playerName first; others use the table for 0 to 7, and anything
    // outside it becomes TEAM.
    const std::string name = mine ? playerName : fraction >= 0 && fraction < 8 ? kTeamNames[fraction] : "TEAM";
    if (LeaderboardItem* row = leaderboard->AddItem(0, name, color)) rows_[fraction] = row;
  }
  Refresh();
}

void TerritoryLeaderboard::Refresh() {
  Level* level = level_.Get();
  if (!level || !leaderboard) return;
  // Recorded on every measurement, so a direct call to Refresh also keeps the next Update from
  // measuring the same state again.
  seen_ = Look(*level);
  const Ground ground = FindGround(*level);
  std::vector<TerritoryDisc> discs;
  for (const Tower* tower : Towers(*level)) {
    const engine::Vector3 c = tower->Area()->transform().Position();
    discs.push_back({static_cast<int>(tower->Fractions().front()), {c.x, c.z}, tower->Area()->Radius()});
  }
  // Without a ground box the map is empty, and Share then gives 0 for every row.
  shares_ = ground.found ? TerritoryShares(ground.min, ground.max, discs, samples) : std::map<int, float>{};
  for (const auto& [fraction, row] : rows_)
    if (row) row->SetPercent(Share(fraction));
  leaderboard->SortByPercentDescending();
}

}  // namespace haulhold
