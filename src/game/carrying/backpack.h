#pragma once
// A character's backpack: the carried items as a stack of slots on its back, and the
// unloadings that hand matching items, top-most first, to whoever pays with them.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/routine/routine.h"
#include "game/carrying/backpack_item.h"

namespace haulhold {

class Backpack : public engine::Component {
 public:
  // One running unloading: on whose behalf it runs, what it still has to hand over
  // and the routine doing it.
  class UnloadingData {
   public:
    // (item id, target count or −1 for no limit, number unloaded so far)
    struct ItemData {
      int id = 0;
      int targetCount = 0;
      int unloadedCount = 0;
    };

    // No `itemsToUnload`: a predicate unloading, which counts nothing.
    UnloadingData(engine::GameObject* target, std::optional<std::vector<std::pair<int, int>>> itemsToUnload);

    engine::GameObject* Target() const { return target.Get(); }
    const void* TargetIdentity() const { return target.Identity(); }
    const engine::RoutineHandle& Routine() const { return correspondingRoutine; }
    const std::optional<std::vector<ItemData>>& ItemsData() const { return itemsData; }

    void RegisterRoutine(engine::RoutineHandle routine) { correspondingRoutine = std::move(routine); }
    bool IsThisIsAnIDToUnload(int id) const;
    // Decided by the first entry of this id whose target it has met; −1 never is.
    bool IsTargetCountUnloaded(int id) const;
    void IncrementUnloadCounter(int id);
    // Every entry exactly at its (limited) target; true with no entries.
    bool IsAllUnloaded() const;

   private:
    engine::Ref<engine::GameObject> target;
    std::optional<std::vector<ItemData>> itemsData;
    engine::RoutineHandle correspondingRoutine;
  };

  using ItemCallback = std::function<void(BackpackItem*)>;
  using ItemPredicate = std::function<bool(BackpackItem*)>;

  Backpack() = default;
  // A copy has the original's layout and starts empty: the items and the routines
  // stay with the original.
  Backpack(const Backpack& other);

  engine::Ref<engine::GameObject> holder;  // its transform parents the carried items
  int widthCount = 3;
  float widthSpacing = 1;
  int heightCount = 10;
  float heightSpacing = 1;
  int depthCount = 4;
  float depthSpacing = 1;
  float updatePositionsTime = 0.1f;
  engine::Vector3 debugSize;  // the slot box an editor view draws; zero draws none

  // An added item took the last slot.
  engine::Event<> OnFull;

  int MaxItemsCount() const { return widthCount * heightCount * depthCount; }
  int CurrentItemsCount() const { return static_cast<int>(items.size()); }
  bool IsFull() const { return CurrentItemsCount() == MaxItemsCount(); }
  // Bottom (slot 0) to top.
  const std::vector<engine::Ref<BackpackItem>>& Items() const { return items; }
  // The running unloadings, in start order.
  const std::vector<std::shared_ptr<UnloadingData>>& Unloadings() const { return unloadingData; }

  void AddItem(BackpackItem* item, float time, engine::Vector3 scale);
  // Taking out: the items above slide down one slot, the item is dropped and returned.
  BackpackItem* GetItem(int index);
  BackpackItem* GetFirstItem(int index) { return GetItem(index); }
  BackpackItem* GetLastItem() { return GetItem(CurrentItemsCount() - 1); }
  // The top-most item of this kind, taken out.
  BackpackItem* GetLastItem(int id);
  BackpackItem* PeekItem(int index) const;
  BackpackItem* PeekLastItem() const { return PeekItem(CurrentItemsCount() - 1); }
  int GetItemsCount(int id) const;

  // Slot `id` (a slot number) in the holder's space.
  engine::Vector3 GetItemLocalPosition(int id) const;
  engine::Vector3 GetItemLastLocalPosition() const;
  engine::Vector3 GetLastWorldPosition() const;
  void UpdateItemsPosition(int indexFrom, int indexTo, float time);
  void UpdateAllItemsPosition(float time);
  // Stops every unloading and destroys every carried item; nothing is dropped.
  void ClearAllItems();
  std::vector<int> GetSaveData() const;

  // Hands over `count` items of each `id` (−1: for as long as there are any), then
  // calls `onComplete` one interval and a frame after the last.
  void StartUnloading(engine::GameObject* caller, float interval, ItemCallback processItem,
                      std::function<void()> onComplete, std::vector<std::pair<int, int>> itemsToUnload);
  // Hands over every item `match` accepts until stopped.
  void StartUnloading(engine::GameObject* caller, float interval, ItemPredicate match, ItemCallback process);
  // The first unloading for `target` only.
  void StopUnloading(engine::GameObject* target);
  void StopAllUnloading();

  engine::Routine UnloadindCor(std::shared_ptr<UnloadingData> data, float interval, ItemCallback processItem,
                               std::function<void()> onComplete);
  // Counted and filtered by `match`; at completion it only removes its record.
  engine::Routine UnloadindCor(std::shared_ptr<UnloadingData> data, float interval, ItemCallback process,
                               ItemPredicate match);
  engine::Routine UnloadindWithEachItemCheckCor(float interval, ItemPredicate match, ItemCallback process);

 private:
  // Takes out the top-most item that `counted` (when given) still wants and `match`
  // (when given) accepts, counting it; none when there is no such item.
  BackpackItem* TakeTopMost(UnloadingData* counted, const ItemPredicate* match);
  void RemoveRecord(const std::shared_ptr<UnloadingData>& data);

  std::vector<engine::Ref<BackpackItem>> items;
  std::vector<std::shared_ptr<UnloadingData>> unloadingData;
};

}  // namespace haulhold
