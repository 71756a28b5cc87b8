#pragma once
// The HUD's view of the player's tower in the live level: a bar of the whole way to its
// last level (the steps done and the share of the current step's price paid), a row of
// step bars (done, current, to come), and a praise word each time one of the player's
// towers gains a level.
#include <map>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace haulhold {

class Level;
class PraiseTexts;
class ProgressBar;
class ProgressBarLevel;
class Tower;

class TowerProgress : public engine::Component {
 public:
  engine::Ref<ProgressBar> bar;
  engine::Ref<ProgressBarLevel> steps;
  engine::Ref<PraiseTexts> praise;

  // The player's first living tower of the live level; none between levels.
  Tower* WatchedTower() const { return tower_.Get(); }
  // 0..1: the steps done and the current step's paid share, over all steps.
  static float Progress(const Tower& tower);

  void Update() override;

 private:
  void Watch(Level& level);

  engine::Ref<Level> level_;
  engine::Ref<Tower> tower_;
  // Each of the player's towers' level, to see it rise.
  std::map<int, int> levels_;
  float shown_ = -1;
  int shownStep_ = -1;
};

}  // namespace haulhold
