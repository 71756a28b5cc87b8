/*
 * Keeps carried items in a list whose index is the slot number, and hands them over one at a time
 * through unloading routines. Items leave through GetItem, which closes the gap before dropping
 * the item, or through ClearAllItems, which destroys them. Each unloading has a record, shared by
 * the list of running unloadings and, for counted ones, by the routine that reads it. Callbacks
 * may change the items while a routine runs, so each step searches the list anew from the top.
 */
#include "game/carrying/backpack.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace haulhold {

using engine::Vector3;

// ---------------------------------------------------------------- Backpack::UnloadingData

Backpack::UnloadingData::UnloadingData(engine::GameObject* target,
                                       std::optional<std::vector<std::pair<int, int>>> itemsToUnload)
    : target(target) {
  // No list leaves itemsData unset, while an empty list gives an empty itemsData. IsAllUnloaded is
  // true for both.
  if (!itemsToUnload) return;
  itemsData.emplace();
  itemsData->reserve(itemsToUnload->size());
  for (auto [id, count] : *itemsToUnload) itemsData->push_back({id, count, 0});
}

// A record without entries (the predicate form's) wants nothing and has nothing left.
bool Backpack::UnloadingData::IsThisIsAnIDToUnload(int id) const {
  if (!itemsData) return false;
  return std::any_of(itemsData->begin(), itemsData->end(), [id](const ItemData& d) { return d.id == id; });
}

// An entry with target −1 ends the search at once as not met. A target of 0 counts as met before
// anything is taken.
bool Backpack::UnloadingData::IsTargetCountUnloaded(int id) const {
  if (!itemsData) return false;
  for (const ItemData& d : *itemsData) {
    if (d.id != id) continue;
    if (d.targetCount == -1) return false;
    if (d.unloadedCount >= d.targetCount) return true;
  }
  return false;
}

// Counts the item in each entry with this id, −1 entries included, though their count is not
// compared with anything.
void Backpack::UnloadingData::IncrementUnloadCounter(int id) {
  if (!itemsData) return;
  for (ItemData& d : *itemsData)
    if (d.id == id) ++d.unloadedCount;
}

// A −1 entry keeps this false however much was handed over, so such an unloading goes on until it
// is stopped.
bool Backpack::UnloadingData::IsAllUnloaded() const {
  if (!itemsData) return true;
  return std::all_of(itemsData->begin(), itemsData->end(),
                     [](const ItemData& d) { return d.targetCount != -1 && d.unloadedCount == d.targetCount; });
}

// ---------------------------------------------------------------- Backpack

Backpack::Backpack(const Backpack& other)
    : engine::Component(other),
      holder(other.holder),
      widthCount(other.widthCount),
      widthSpacing(other.widthSpacing),
      heightCount(other.heightCount),
      heightSpacing(other.heightSpacing),
      depthCount(other.depthCount),
      depthSpacing(other.depthSpacing),
      updatePositionsTime(other.updatePositionsTime),
      debugSize(other.debugSize) {}

// Refuses an item that is already picked, so one held elsewhere isn't listed here too. The item is
// appended before its position is worked out, which makes count − 1 its own slot. OnFull is raised
// after the pick-up has begun, so listeners find the item in place in the list.
void Backpack::AddItem(BackpackItem* item, float time, Vector3 scale) {
  if (!item || IsFull() || item->IsPicked()) return;
  items.emplace_back(item);
  engine::Transform* parent = holder ? &holder->transform() : nullptr;
  item->PickUp(parent, GetItemLocalPosition(CurrentItemsCount() - 1), time, scale, false, true, nullptr);
  if (IsFull()) OnFull.Raise();
}

// Taking index 2 out of 5 items moves the former items 3 and 4 to slots 2 and 3. The Ref is copied
// before the erase because the list entry goes away. Drop comes last: it runs the item's move
// callback and raises OnDropped, and both then see a list without the item.
BackpackItem* Backpack::GetItem(int index) {
  if (index < 0 || index >= CurrentItemsCount()) return nullptr;
  engine::Ref<BackpackItem> item = items[static_cast<size_t>(index)];
  items.erase(items.begin() + index);
  UpdateItemsPosition(index, CurrentItemsCount() - 1, updatePositionsTime);
  item->Drop();
  return item.Get();
}

BackpackItem* Backpack::GetLastItem(int id) {
  for (int i = CurrentItemsCount() - 1; i >= 0; --i)
    if (items[static_cast<size_t>(i)]->id == id) return GetItem(i);
  return nullptr;
}

BackpackItem* Backpack::PeekItem(int index) const {
  if (index < 0 || index >= CurrentItemsCount()) return nullptr;
  return items[static_cast<size_t>(index)].Get();
}

int Backpack::GetItemsCount(int id) const {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [id](const engine::Ref<BackpackItem>& i) { return i->id == id; }));
}

// Fills a row across the width, then the rows along the depth, then the next layer up. With the
// default 3 by 4 layout and spacing 1, slot 16 is in layer 1 with remainder 4, so row 1, column 1,
// giving (0, 1, 1). Only the width is centred on the holder; depth starts at 0. widthCount and
// depthCount must not be 0, since both divide.
Vector3 Backpack::GetItemLocalPosition(int id) const {
  const int perLayer = widthCount * depthCount;
  const int layer = id / perLayer;
  const int r = id % perLayer;
  const int row = r / widthCount;
  const int column = r % widthCount;
  return {widthSpacing * static_cast<float>(column) - 0.5f * widthSpacing * static_cast<float>(widthCount - 1),
          heightSpacing * static_cast<float>(layer), depthSpacing * static_cast<float>(row)};
}

// An empty backpack answers with slot 0, where the first item would go.
Vector3 Backpack::GetItemLastLocalPosition() const {
  return GetItemLocalPosition(std::max(CurrentItemsCount() - 1, 0));
}

// Needs a holder, unlike AddItem, which accepts none.
Vector3 Backpack::GetLastWorldPosition() const {
  return holder->transform().TransformPoint(GetItemLastLocalPosition());
}

// The zero scale tells the move to leave the item's scale alone; it doesn't shrink it. indexFrom
// is clamped to 0, and an indexTo below it moves nothing, as when the top item was taken.
void Backpack::UpdateItemsPosition(int indexFrom, int indexTo, float time) {
  // The count is read afresh: a replaced move's callback may change the list.
  for (int i = std::max(indexFrom, 0); i <= indexTo && i < CurrentItemsCount(); ++i)
    items[static_cast<size_t>(i)]->MoveLocal(GetItemLocalPosition(i), time, Vector3::zero(), false, nullptr);
}

void Backpack::UpdateAllItemsPosition(float time) { UpdateItemsPosition(0, CurrentItemsCount() - 1, time); }

// Unloadings stop first so that none reaches for an item being destroyed. The list is moved aside
// and cleared before the loop, so code run by the destruction sees an empty backpack.
void Backpack::ClearAllItems() {
  StopAllUnloading();
  std::vector<engine::Ref<BackpackItem>> carried = std::move(items);
  items.clear();
  for (const engine::Ref<BackpackItem>& item : carried)
    if (BackpackItem* i = item.Get()) i->DestroyItem();
}

// Ids run from slot 0 upward, so adding items in this order gives the same stack.
std::vector<int> Backpack::GetSaveData() const {
  std::vector<int> ids;
  ids.reserve(items.size());
  for (const engine::Ref<BackpackItem>& item : items) ids.push_back(item->id);
  return ids;
}

void Backpack::StartUnloading(engine::GameObject* caller, float interval, ItemCallback processItem,
                              std::function<void()> onComplete, std::vector<std::pair<int, int>> itemsToUnload) {
  auto record = std::make_shared<UnloadingData>(caller, std::move(itemsToUnload));
  // The first step runs now: a request with nothing to hand over completes before its
  // record is listed, and the record then stays until it is stopped.
  engine::RoutineHandle routine =
      StartRoutine(UnloadindCor(record, interval, std::move(processItem), std::move(onComplete)));
  record->RegisterRoutine(routine);
  unloadingData.push_back(std::move(record));
}

// The record has no entries and serves only to find and stop the routine, which doesn't end by
// itself.
void Backpack::StartUnloading(engine::GameObject* caller, float interval, ItemPredicate match, ItemCallback process) {
  auto record = std::make_shared<UnloadingData>(caller, std::nullopt);
  engine::RoutineHandle routine =
      StartRoutine(UnloadindWithEachItemCheckCor(interval, std::move(match), std::move(process)));
  record->RegisterRoutine(routine);
  unloadingData.push_back(std::move(record));
}

// The local shared pointer keeps the record alive after the erase, as its routine handle is still
// needed. Without a record for the target nothing happens.
void Backpack::StopUnloading(engine::GameObject* target) {
  auto it = std::find_if(unloadingData.begin(), unloadingData.end(),
                         [target](const std::shared_ptr<UnloadingData>& d) { return d->TargetIdentity() == target; });
  if (it == unloadingData.end()) return;
  std::shared_ptr<UnloadingData> record = *it;
  unloadingData.erase(it);
  if (record->Routine()) StopRoutine(record->Routine());
}

// The list is emptied before the first routine is stopped, so the loop walks a private copy that
// nothing else can change.
void Backpack::StopAllUnloading() {
  std::vector<std::shared_ptr<UnloadingData>> records = std::move(unloadingData);
  unloadingData.clear();
  for (const auto& record : records)
    if (record->Routine()) StopRoutine(record->Routine());
}

void Backpack::RemoveRecord(const std::shared_ptr<UnloadingData>& data) {
  auto it = std::find(unloadingData.begin(), unloadingData.end(), data);
  if (it != unloadingData.end()) unloadingData.erase(it);
}

// GetItem does the removal, so the item is already dropped and the stack closed up when it is
// returned.
BackpackItem* Backpack::TakeTopMost(UnloadingData* counted, const ItemPredicate* match) {
  for (int i = CurrentItemsCount() - 1; i >= 0; --i) {
    // The count is read afresh: a filter may take items out.
    if (i >= CurrentItemsCount()) continue;
    BackpackItem* item = items[static_cast<size_t>(i)].operator->();
    if (counted && (!counted->IsThisIsAnIDToUnload(item->id) || counted->IsTargetCountUnloaded(item->id))) continue;
    // The second test matters when the filter itself took items out: with 5 items and i = 4, a
    // filter removing 2 leaves 3, so indexes 4 and 3 are skipped and the search resumes at 2.
    if (match && (!(*match)(item) || i >= CurrentItemsCount())) continue;
    BackpackItem* taken = GetItem(i);
    if (counted) counted->IncrementUnloadCounter(taken->id);
    return taken;
  }
  return nullptr;
}

// Takes one item per step, then waits the interval and a frame. When nothing fits it looks again
// each frame, so items picked up later are handed over too. The record is removed after
// onComplete, so it is still listed while that callback runs.
engine::Routine Backpack::UnloadindCor(std::shared_ptr<UnloadingData> data, float interval, ItemCallback processItem,
                                       std::function<void()> onComplete) {
  while (!data->IsAllUnloaded()) {
    // Nothing is kept across a wait: the list may change between steps.
    BackpackItem* item = TakeTopMost(data.get(), nullptr);
    if (item) {
      if (processItem) processItem(item);
      co_await engine::WaitForSeconds(interval);
    }
    co_await engine::NextFrame();
  }
  if (onComplete) onComplete();
  RemoveRecord(data);
}

// Chosen over the other overload by its last argument. Items the filter refuses stay in the
// backpack and are offered to it again on the next step.
engine::Routine Backpack::UnloadindCor(std::shared_ptr<UnloadingData> data, float interval, ItemCallback process,
                                       ItemPredicate match) {
  while (!data->IsAllUnloaded()) {
    // Without a filter nothing qualifies.
    BackpackItem* item = match ? TakeTopMost(data.get(), &match) : nullptr;
    if (item) {
      if (process) process(item);
      co_await engine::WaitForSeconds(interval);
    }
    co_await engine::NextFrame();
  }
  RemoveRecord(data);
}

// Keeps no count and has no exit of its own: it ends when its routine is stopped. An empty `match`
// only makes it idle.
engine::Routine Backpack::UnloadindWithEachItemCheckCor(float interval, ItemPredicate match, ItemCallback process) {
  while (true) {
    BackpackItem* item = match ? TakeTopMost(nullptr, &match) : nullptr;
    if (item) {
      if (process) process(item);
      co_await engine::WaitForSeconds(interval);
    }
    co_await engine::NextFrame();
  }
}

}  // namespace haulhold
