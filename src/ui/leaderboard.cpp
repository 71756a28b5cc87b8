/*
 * Ranks rows by percentage and shows the first places. Rows come from the scene when the list
 * awakes or from the template through AddItem. AddItem, RemoveItem and UpdateData all end in Sort,
 * which sets the child order and decides which listed rows are visible.
 */
#include "ui/leaderboard.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace haulhold {

// ---- LeaderboardItem

std::string LeaderboardItem::Name() const { return nameText ? nameText->text : std::string(); }

engine::Color LeaderboardItem::Color() const { return bg ? bg->color : engine::Color::white(); }

// AddItem lists the row only after this returns, so AddItem's own sort is what places it. The
// stored reference lets UpdateData reorder the list later.
void LeaderboardItem::Initialize(haulhold::Leaderboard& leaderboard, float percent, const std::string& name,
                                 engine::Color color) {
  leaderboard_ = &leaderboard;
  SetPercent(percent);
  if (nameText) nameText->text = name;
  if (bg) bg->color = color;
  leaderboard.SortByPercentDescending();
}

// Takes percent units, not a fraction: 12.5 shows as 12.50%. The order stays as it was until the
// next sort.
void LeaderboardItem::SetPercent(float percent) {
  percent_ = percent;
  if (percentText) percentText->text = engine::Format("{0:F}%", percent);
}

void LeaderboardItem::SetName(const std::string& name) {
  if (nameText) nameText->text = name;
}

void LeaderboardItem::SetColor(engine::Color color) {
  if (bg) bg->color = color;
}

void LeaderboardItem::UpdateData(float percent) {
  SetPercent(percent);
  if (leaderboard_) leaderboard_->SortByPercentDescending();
}

// ---- Leaderboard

void Leaderboard::Awake() { Initialize(); }

// Appends without clearing, so it counts on an empty list. An inactive child is passed over with
// everything beneath it.
void Leaderboard::Initialize() {
  if (auto* own = gameObject().GetComponent<LeaderboardItem>()) items.emplace_back(own);
  for (int i = 0; i < transform().ChildCount(); ++i) {
    engine::GameObject& child = transform().GetChild(i)->gameObject();
    if (!child.ActiveInHierarchy()) continue;
    for (LeaderboardItem* item : child.GetComponentsInChildren<LeaderboardItem>()) items.emplace_back(item);
  }
  SortByPercentDescending();
}

LeaderboardItem* Leaderboard::AddItem(float percent, const std::string& name, engine::Color color) {
  if (!itemPrefab) {
    engine::Log::Warning("Leaderboard on '" + gameObject().Name() + "' has no row template.");
    return nullptr;
  }
  auto* item = scene().Instantiate(*itemPrefab, &transform()).GetComponent<LeaderboardItem>();
  if (!item) return nullptr;
  item->Initialize(*this, percent, name, color);
  items.emplace_back(item);
  SortByPercentDescending();
  return item;
}

void Leaderboard::RemoveItem(LeaderboardItem& item) {
  // Out of the layout now; the object goes at the end of the frame.
  item.gameObject().SetActive(false);
  scene().Destroy(item.gameObject());
  // The row must leave items before the sort, which could otherwise switch its object back on.
  std::erase_if(items, [&](const engine::Ref<LeaderboardItem>& i) { return i.Get() == &item; });
  SortByPercentDescending();
}

void Leaderboard::Clear() {
  for (int i = transform().ChildCount(); i-- > 0;) {
    engine::GameObject& child = transform().GetChild(i)->gameObject();
    child.SetActive(false);
    scene().Destroy(child);
  }
  items.clear();
}

void Leaderboard::SortByPercentDescending() { Sort(true); }
void Leaderboard::SortByPercentAscending() { Sort(false); }

void Leaderboard::Sort(bool descending) {
  // Rows destroyed elsewhere leave empty references, which the comparison below would dereference.
  std::erase_if(items, [](const engine::Ref<LeaderboardItem>& i) { return !i; });
  // Stable, so equal percentages keep their earlier order and tied rows do not swap places from
  // one sort to the next.
  std::stable_sort(items.begin(), items.end(), [descending](const auto& a, const auto& b) {
    return descending ? a->Percent() > b->Percent() : a->Percent() < b->Percent();
  });
  for (size_t i = 0; i < items.size(); ++i) {
    LeaderboardItem& item = *items[i];
    item.transform().SetSiblingIndex(static_cast<int>(i));
    // With maxCount 4, places 0 to 3 are switched on and later ones off.
    item.gameObject().SetActive(static_cast<int>(i) < maxCount);
  }
}

}  // namespace haulhold
