#pragma once
// A small ranked list for the overlay: each row a name, a percentage and a background
// colour. The list keeps its rows ordered by percentage by reordering their objects
// (its layout places children in child order) and shows only the first maxCount.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace haulhold {

class Leaderboard;

class LeaderboardItem : public engine::Component {
 public:
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Text> percentText;
  engine::Ref<engine::Text> nameText;

  haulhold::Leaderboard* Leaderboard() const { return leaderboard_.Get(); }
  float Percent() const { return percent_; }
  std::string Name() const;
  engine::Color Color() const;

  void Initialize(haulhold::Leaderboard& leaderboard, float percent, const std::string& name, engine::Color color);
  // "12.50%".
  void SetPercent(float percent);
  // Shown only: the list is not sorted again.
  void SetName(const std::string& name);
  void SetColor(engine::Color color);
  // The new percentage, then the list sorted.
  void UpdateData(float percent);

 private:
  engine::Ref<haulhold::Leaderboard> leaderboard_;
  float percent_ = 0;
};

class Leaderboard : public engine::Component {
 public:
  Leaderboard() = default;
  Leaderboard(const Leaderboard& other) : engine::Component(other), itemPrefab(other.itemPrefab), maxCount(other.maxCount) {}

  // A template whose root carries a LeaderboardItem.
  engine::PrefabRef itemPrefab;
  // Rows from this place on are hidden.
  int maxCount = 4;
  // In ranking order after each sort.
  std::vector<engine::Ref<LeaderboardItem>> items;

  // The rows on the list's object and its active children, sorted.
  void Initialize();
  LeaderboardItem* AddItem(float percent, const std::string& name, engine::Color color);
  void RemoveItem(LeaderboardItem& item);
  void Clear();
  void SortByPercentDescending();
  void SortByPercentAscending();

  void Awake() override;

 private:
  void Sort(bool descending);
};

}  // namespace haulhold
