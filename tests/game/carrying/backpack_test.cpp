// The backpack: slot layout, filling up, taking out and re-packing, and the counted,
// predicate and filtered unloadings with their frame timing.
#include "game/carrying/backpack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "game/carrying/backpack_item.h"
#include "tests/game/carrying/printers.h"
#include "tests/support/scene_harness.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using haulhold::Backpack;
using haulhold::BackpackItem;
using Request = std::vector<std::pair<int, int>>;

// Zero leaves the items' scale unchanged when they are added or flown.
constexpr Vector3 kKeepScale{};
constexpr float kInterval = 0.05f;  // less than a frame: each hand-over is two frames apart

// A character with a backpack on a holder, and a building to unload for.
struct Rig {
  // The character stands at x = 5, so that local and world positions differ and a mix-up of the
  // two shows. The holder is a child of the character and is handed to the backpack only after the
  // first frame.
  explicit Rig(double deltaTime = 0.125) : h(Config(deltaTime)) {
    h.Step();
    character.transform().SetPosition({5, 0, 0});
    backpack.holder = &holder;
  }
  // Static, because it is called while h is being built, before the other members exist.
  static hh_test::HarnessConfig Config(double deltaTime) {
    hh_test::HarnessConfig c;
    c.deltaTime = deltaTime;
    return c;
  }

  // The id is the item's kind, not a unique key. Several items may share it, and with it their
  // object's name, so the tests tell them apart by pointer.
  BackpackItem& Item(int id, Vector3 at = {}) {
    GameObject& o = h.scene().CreateObject("item" + std::to_string(id));
    o.transform().SetPosition(at);
    BackpackItem& item = o.AddComponent<BackpackItem>();
    item.id = id;
    return item;
  }
  // Items of these kinds, bottom to top, placed in their slots at once.
  std::vector<BackpackItem*> Fill(const std::vector<int>& kinds) {
    // In an empty backpack the index in this list is also the item's slot, until something is
    // taken out and the items above it move down.
    std::vector<BackpackItem*> added;
    for (int k : kinds) {
      added.push_back(&Item(k));
      backpack.AddItem(added.back(), 0, kKeepScale);
    }
    return added;
  }

  // What an unloading handed over, and when (frame numbers).
  struct Handed {
    // Compared as a bare address and not followed, so a record stays usable after its item has
    // been destroyed.
    BackpackItem* item;
    int frame;
    // Tells apart unloadings that run at the same time; empty where there is only one.
    std::string by;
    bool operator==(const Handed&) const = default;
  };
  std::vector<Handed> handed;
  std::vector<int> completed;
  // The callback takes its own copy of the label but refers back to this Rig, which therefore has
  // to outlive the unloading.
  Backpack::ItemCallback Record(std::string by = "") {
    return [this, by](BackpackItem* i) { handed.push_back({i, h.Frame(), by}); };
  }
  std::function<void()> Done() {
    return [this] { completed.push_back(h.Frame()); };
  }

  // Must stay above the references below: members are initialised in the order they are declared,
  // and those initialisers create objects in this scene.
  hh_test::SceneHarness h;
  GameObject& character = h.scene().CreateObject("character");
  GameObject& holder = h.scene().CreateObject("holder", &character.transform());
  GameObject& building = h.scene().CreateObject("building");
  Backpack& backpack = character.AddComponent<Backpack>();
};

// The column is slot % widthCount, the row is slot / widthCount % depthCount and the layer is slot
// / (widthCount x depthCount). Only x is centred on the holder: (column - (widthCount - 1) / 2) x
// widthSpacing. Default slot 13 gives column 1, row 0 and layer 1, which is (0, 1, 0).
TEST(BackpackLayout, SlotsFillRowsAlongXThenRowsAlongZThenLayersUp) {
  struct Layout {
    int widthCount = 3, depthCount = 4;
    float widthSpacing = 1, heightSpacing = 1, depthSpacing = 1;
  };
  const Layout defaults;
  // Width 2 and depth 3, with a different spacing on each axis so that swapped axes show. Slot 7
  // is column 1, row 3 % 3 = 0 and layer 7 / 6 = 1: x = 0.5 x 2 = 1, y = 1 x 3 = 3, z = 0.
  const Layout spaced{2, 3, 2, 3, 5};
  struct Case {
    Layout layout;
    int slot;
    Vector3 position;
  };
  const Case cases[] = {
      {defaults, 0, {-1, 0, 0}}, {defaults, 2, {1, 0, 0}},   {defaults, 3, {-1, 0, 1}},
      {defaults, 11, {1, 0, 3}}, {defaults, 12, {-1, 1, 0}}, {defaults, 13, {0, 1, 0}},
      {spaced, 0, {-1, 0, 0}},   {spaced, 3, {1, 0, 5}},     {spaced, 7, {1, 3, 0}},
  };
  Rig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    Backpack& b = rig.backpack;
    b.widthCount = c.layout.widthCount;
    b.depthCount = c.layout.depthCount;
    b.widthSpacing = c.layout.widthSpacing;
    b.heightSpacing = c.layout.heightSpacing;
    b.depthSpacing = c.layout.depthSpacing;
    EXPECT_EQ(b.GetItemLocalPosition(c.slot), c.position);
  }
}

TEST(Backpack, AnAddedItemIsPickedIntoTheHolderAndArcsToItsSlot) {
  Rig rig;
  rig.Fill({0, 0});
  EXPECT_EQ(rig.backpack.GetLastWorldPosition(), Vector3(5, 0, 0));  // slot 1, the holder's centre
  BackpackItem& item = rig.Item(1, {5, 0, -4});
  rig.backpack.AddItem(&item, 0.5f, kKeepScale);
  EXPECT_TRUE(item.IsPicked());
  EXPECT_EQ(item.transform().Parent(), &rig.holder.transform());
  rig.h.Step();
  // Step 2 of a 0.5 s flight. Start and slot both lie at y = 0, so the height can only come from
  // the arc.
  EXPECT_GT(item.Position().y, 1.0f);  // halfway along an arc two units high
  // Step 4, the arrival. The slot is 2, since the two items added first hold slots 0 and 1.
  rig.h.Step(2);
  EXPECT_EQ(item.transform().LocalPosition(), rig.backpack.GetItemLocalPosition(2));
  EXPECT_EQ(rig.backpack.PeekLastItem(), &item);
}

TEST(Backpack, TheLastSlotRaisesOnFullOnceAndFurtherItemsAreIgnored) {
  Rig rig;
  int full = 0;
  rig.backpack.OnFull.Add([&] { ++full; });

  engine::GameObject& other = rig.h.scene().CreateObject("other");
  BackpackItem& pickedElsewhere = rig.Item(0);
  // An item that someone else has picked is refused. The count therefore stays at 0, and the 119
  // items below start from an empty backpack.
  pickedElsewhere.PickUp(&other.transform(), {}, 0, kKeepScale, false, false, nullptr);
  rig.backpack.AddItem(&pickedElsewhere, 0, kKeepScale);
  EXPECT_EQ(rig.backpack.CurrentItemsCount(), 0);

  for (int i = 0; i < 119; ++i) rig.backpack.AddItem(&rig.Item(0), 0, kKeepScale);
  EXPECT_EQ(full, 0);
  EXPECT_FALSE(rig.backpack.IsFull());
  rig.backpack.AddItem(&rig.Item(0), 0, kKeepScale);
  EXPECT_EQ(full, 1);
  EXPECT_TRUE(rig.backpack.IsFull());
  // One layer holds 3 x 4 = 12 items by default, so 120 items are ten layers.
  EXPECT_EQ(rig.backpack.MaxItemsCount(), 120);

  BackpackItem& extra = rig.Item(0, {7, 7, 7});
  rig.backpack.AddItem(&extra, 0, kKeepScale);
  EXPECT_EQ(full, 1);
  EXPECT_EQ(rig.backpack.CurrentItemsCount(), 120);
  // A refused item is left entirely alone: not picked, not given a parent and not moved.
  EXPECT_FALSE(extra.IsPicked());
  EXPECT_EQ(extra.transform().Parent(), nullptr);
  EXPECT_EQ(extra.Position(), Vector3(7, 7, 7));
}

TEST(Backpack, TakingOutTheBottomSlidesTheRestDownInAFifthOfASecondAndReturnsItDetached) {
  Rig rig(1.0 / 64);  // 0.1 s is 6.4 frames: the slide ends at its 7th step
  // Five items all fit in the bottom layer of twelve, so every slot used here has y = 0. The check
  // on y below relies on that.
  std::vector<BackpackItem*> items = rig.Fill({0, 1, 2, 0, 1});
  std::vector<BackpackItem*> dropped;
  BackpackItem::OnDropped->Add(&rig.backpack, [&](BackpackItem* i) { dropped.push_back(i); });
  const Vector3 bottomWorld = items[0]->Position();

  // GetItem takes the item out and returns it, while PeekItem only looks. The first step of the
  // slide runs inside this call.
  EXPECT_EQ(rig.backpack.GetItem(0), items[0]);
  EXPECT_EQ(dropped, (std::vector<BackpackItem*>{items[0]}));
  EXPECT_FALSE(items[0]->IsPicked());
  EXPECT_EQ(items[0]->transform().Parent(), nullptr);
  EXPECT_EQ(items[0]->Position(), bottomWorld);
  // The kinds are listed from the bottom slot up, already without the item taken out, though the
  // slide has just begun.
  EXPECT_EQ(rig.backpack.GetSaveData(), (std::vector<int>{1, 2, 0, 1}));

  for (int step = 1; step <= 7; ++step) {
    SCOPED_TRACE(step);
    for (int slot = 0; slot < 4; ++slot) {
      Vector3 local = items[static_cast<size_t>(slot + 1)]->transform().LocalPosition();
      EXPECT_EQ(local.y, 0.0f);  // straight, no arc
      // Each remaining item moves one slot down, from slot + 1 to slot. None may be there in steps
      // 1 to 6 (6 / 64 s = 0.094 s) and all must be at step 7 (0.109 s).
      EXPECT_EQ(local == rig.backpack.GetItemLocalPosition(slot), step == 7);
    }
    // Frames are taken only between checks: step 1 has already run, so seven steps need six
    // frames.
    if (step < 7) rig.h.Step();
  }
}

TEST(Backpack, OutOfRangeRequestsGiveNoneAndLookupsScanFromTheTop) {
  Rig rig;
  EXPECT_EQ(rig.backpack.GetLastItem(), nullptr);
  EXPECT_EQ(rig.backpack.PeekLastItem(), nullptr);
  // In an empty backpack the last position is that of slot 0, so callers get a valid place even
  // with nothing carried.
  EXPECT_EQ(rig.backpack.GetItemLastLocalPosition(), rig.backpack.GetItemLocalPosition(0));
  std::vector<BackpackItem*> items = rig.Fill({0, 1, 0, 1});
  // With four items the valid indexes are 0 to 3, so these are the nearest ones outside. They
  // change nothing, as the count below confirms.
  for (int index : {-1, 4}) {
    EXPECT_EQ(rig.backpack.GetItem(index), nullptr);
    EXPECT_EQ(rig.backpack.PeekItem(index), nullptr);
  }
  EXPECT_EQ(rig.backpack.CurrentItemsCount(), 4);
  EXPECT_EQ(rig.backpack.GetItemsCount(1), 2);
  EXPECT_EQ(rig.backpack.GetLastItem(2), nullptr);
  // Two items of kind 0 are carried, in slots 0 and 2, and the upper one is taken. The call after
  // it names no kind and takes the top item, which leaves {0, 1}.
  EXPECT_EQ(rig.backpack.GetLastItem(0), items[2]);
  EXPECT_EQ(rig.backpack.GetLastItem(), items[3]);
  EXPECT_EQ(rig.backpack.GetSaveData(), (std::vector<int>{0, 1}));
}

// A kind is done once an entry's count is reached or passed, but the whole request is complete
// only when each count is met exactly. Three handed over of two asked therefore gives a finished
// kind in a request that is not complete, and a count of -1 is never done.
TEST(BackpackUnloadingData, CountsDecideByTheFirstEntryMetAndCompleteOnlyWhenExact) {
  struct Case {
    const char* name;
    Request request;
    int handedOfKind1;
    bool kind1Done;
    bool allDone;
  };
  const Case cases[] = {
      {"nothing asked", {}, 0, false, true},
      {"zero asked", {{1, 0}}, 0, true, true},
      {"one of two", {{1, 2}}, 1, false, false},
      {"two of two", {{1, 2}}, 2, true, true},
      {"more than asked", {{1, 2}}, 3, true, false},
      {"no limit", {{1, -1}}, 5, false, false},
      {"twice, a later entry decides", {{1, 5}, {1, 2}}, 2, true, false},
      {"other kinds wait", {{1, 1}, {2, 1}}, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Backpack::UnloadingData data(nullptr, c.request);
    for (int i = 0; i < c.handedOfKind1; ++i) data.IncrementUnloadCounter(1);
    // A kind named in the request stays one to unload whatever its count: asked for zero times,
    // already finished or without a limit.
    EXPECT_EQ(data.IsThisIsAnIDToUnload(1), !c.request.empty());
    EXPECT_FALSE(data.IsThisIsAnIDToUnload(0));
    // A kind that was not asked for does not pass as finished. Code that needs to know whether a
    // kind matters has to ask the question above.
    EXPECT_FALSE(data.IsTargetCountUnloaded(0));
    EXPECT_EQ(data.IsTargetCountUnloaded(1), c.kind1Done);
    EXPECT_EQ(data.IsAllUnloaded(), c.allDone);
  }
}

TEST(BackpackUnloading, HandsOverTheTopMostMatchingItemsAndCompletesAStepAfterTheLast) {
  // After each hand-over: the interval (whole frames, rounded up), then one frame more.
  struct Case {
    float interval;
    int gap;
  };
  // Frames last 0.125 s. 0.05 s rounds up to one frame, plus one makes 2; 0.3 s is 2.4 frames,
  // rounded up to 3, plus one makes 4.
  for (Case c : {Case{kInterval, 2}, Case{0.3f, 4}}) {
    SCOPED_TRACE(c.interval);
    Rig rig;
    std::vector<BackpackItem*> items = rig.Fill({0, 1, 0, 1});
    // The frame of the start is also that of the first hand-over, because the routine's first step
    // runs inside StartUnloading.
    const int f = rig.h.Frame();
    rig.backpack.StartUnloading(&rig.building, c.interval, rig.Record(), rig.Done(), {{1, 2}});
    ASSERT_EQ(rig.backpack.Unloadings().size(), 1u);
    EXPECT_EQ(rig.backpack.Unloadings()[0]->Target(), &rig.building);
    EXPECT_TRUE(rig.backpack.Unloadings()[0]->Routine());
    rig.h.Step(3 * c.gap);
    // Top first: slot 3 at once, then slot 1 one gap later. Slot 2 lies between them but is of
    // kind 0 and is passed over.
    EXPECT_EQ(rig.handed, (std::vector<Rig::Handed>{{items[3], f, ""}, {items[1], f + c.gap, ""}}));
    // Completion is not noticed at the last hand-over but after one more gap, at f + 4 for a gap
    // of 2.
    EXPECT_EQ(rig.completed, (std::vector<int>{f + 2 * c.gap}));
    EXPECT_TRUE(rig.backpack.Unloadings().empty());
    EXPECT_FALSE(items[1]->IsPicked());
    EXPECT_EQ(rig.backpack.GetSaveData(), (std::vector<int>{0, 0}));
    EXPECT_EQ(rig.backpack.PeekItem(1), items[2]);
    EXPECT_EQ(items[0]->transform().LocalPosition(), rig.backpack.GetItemLocalPosition(0));
    // The item from slot 2 has closed the hole left by slot 1.
    EXPECT_EQ(items[2]->transform().LocalPosition(), rig.backpack.GetItemLocalPosition(1));
  }
}

TEST(BackpackUnloading, AKindNotCarriedKeepsWaitingUntilItIsAddedAndHandedOver) {
  Rig rig;
  rig.Fill({0});
  rig.backpack.StartUnloading(&rig.building, kInterval, rig.Record(), rig.Done(), {{2, 1}});
  // Nothing to hand over is not an end: the record stays listed and the routine keeps looking.
  rig.h.Step(5);
  EXPECT_TRUE(rig.handed.empty());
  EXPECT_TRUE(rig.completed.empty());
  ASSERT_EQ(rig.backpack.Unloadings().size(), 1u);

  BackpackItem& brick = rig.Item(2);
  rig.backpack.AddItem(&brick, 0, kKeepScale);
  const int f = rig.h.Frame();
  rig.h.Step(4);
  // While it waits it looks again every frame, so the brick goes in the frame after it was added.
  // Completion follows one gap of two frames later, at f + 3.
  EXPECT_EQ(rig.handed, (std::vector<Rig::Handed>{{&brick, f + 1, ""}}));
  EXPECT_EQ(rig.completed, (std::vector<int>{f + 3}));
  EXPECT_EQ(rig.backpack.GetSaveData(), (std::vector<int>{0}));
}

TEST(BackpackUnloading, ARequestForNothingCompletesInsideTheStartAndItsRecordStaysUntilStopped) {
  for (const Request& request : {Request{}, Request{{1, 0}, {2, 0}}}) {
    SCOPED_TRACE(request.size());
    Rig rig;
    rig.Fill({1, 2});
    rig.backpack.StartUnloading(&rig.building, kInterval, rig.Record(), rig.Done(), request);
    // Completed in the very frame of the start, without a Step.
    EXPECT_EQ(rig.completed, (std::vector<int>{rig.h.Frame()}));
    ASSERT_EQ(rig.backpack.Unloadings().size(), 1u);
    // The routine ended before StartUnloading had listed its record, so its end found nothing to
    // remove. The entry left behind holds a finished routine, and StopUnloading clears it.
    EXPECT_FALSE(rig.backpack.Unloadings()[0]->Routine());
    rig.h.Step(3);
    EXPECT_EQ(rig.backpack.Unloadings().size(), 1u);
    EXPECT_EQ(rig.completed.size(), 1u);
    EXPECT_TRUE(rig.handed.empty());
    rig.backpack.StopUnloading(&rig.building);
    EXPECT_TRUE(rig.backpack.Unloadings().empty());
    EXPECT_EQ(rig.backpack.CurrentItemsCount(), 2);
  }
}

TEST(BackpackUnloading, NoLimitHandsOverEveryItemOfTheKindAndNeverCompletes) {
  Rig rig;
  rig.Fill({0, 1, 0});
  rig.backpack.StartUnloading(&rig.building, kInterval, rig.Record(), rig.Done(), {{0, -1}});
  // The two items go at once and two frames later. The remaining frames show that running out of
  // the kind neither completes nor ends the unloading.
  rig.h.Step(8);
  EXPECT_EQ(rig.handed.size(), 2u);
  // A later item of the kind is still taken, since the same routine is waiting for it.
  rig.backpack.AddItem(&rig.Item(0), 0, kKeepScale);
  rig.h.Step(8);
  EXPECT_EQ(rig.handed.size(), 3u);
  EXPECT_TRUE(rig.completed.empty());
  EXPECT_EQ(rig.backpack.Unloadings().size(), 1u);
  EXPECT_EQ(rig.backpack.GetSaveData(), (std::vector<int>{1}));
  rig.backpack.StopAllUnloading();
  EXPECT_TRUE(rig.backpack.Unloadings().empty());
}

TEST(BackpackUnloading, ClearingAllItemsStopsTheUnloadingWithoutCompletingIt) {
  Rig rig;
  std::vector<engine::Ref<BackpackItem>> items;
  // Weak references, because the clear destroys items that the checks at the end still ask about.
  for (BackpackItem* i : rig.Fill({0, 0, 0})) items.emplace_back(i);
  int dropped = 0;
  BackpackItem::OnDropped->Add(&rig.backpack, [&](BackpackItem*) { ++dropped; });
  // Asks for all three, so stopping after one leaves the request unmet and any completion would be
  // wrong.
  rig.backpack.StartUnloading(&rig.building, kInterval, rig.Record(), rig.Done(), {{0, 3}});
  ASSERT_EQ(rig.handed.size(), 1u);
  rig.backpack.ClearAllItems();
  EXPECT_TRUE(rig.backpack.Unloadings().empty());
  EXPECT_EQ(rig.backpack.CurrentItemsCount(), 0);
  rig.h.Step(8);
  EXPECT_EQ(rig.handed.size(), 1u);
  EXPECT_TRUE(rig.completed.empty());
  EXPECT_EQ(dropped, 1);               // only the one handed over; clearing drops nothing
  EXPECT_NE(items[2].Get(), nullptr);  // handed over before the clear: not carried
  EXPECT_EQ(items[0].Get(), nullptr);
  EXPECT_EQ(items[1].Get(), nullptr);
}

TEST(BackpackUnloading, StoppingForATargetStopsOnlyItsFirstUnloading) {
  Rig rig;
  GameObject& other = rig.h.scene().CreateObject("other building");
  // Nine are enough not to run out: each of the three starts hands one over at once, and the two
  // unloadings left take two more each in four frames, 3 + 4 = 7.
  rig.Fill({0, 0, 0, 0, 0, 0, 0, 0, 0});
  rig.backpack.StartUnloading(&rig.building, kInterval, rig.Record("first"), rig.Done(), {{0, -1}});
  rig.backpack.StartUnloading(&rig.building, kInterval, rig.Record("second"), rig.Done(), {{0, -1}});
  rig.backpack.StartUnloading(&other, kInterval, rig.Record("other"), rig.Done(), {{0, -1}});
  // Kept from before the stop, so that the handles can show which of two unloadings for the same
  // building was ended.
  engine::RoutineHandle first = rig.backpack.Unloadings()[0]->Routine();
  engine::RoutineHandle second = rig.backpack.Unloadings()[1]->Routine();

  // A target with no unloading of its own stops nothing.
  rig.backpack.StopUnloading(&rig.h.scene().CreateObject("stranger"));
  EXPECT_EQ(rig.backpack.Unloadings().size(), 3u);
  rig.backpack.StopUnloading(&rig.building);
  EXPECT_FALSE(first);
  ASSERT_EQ(rig.backpack.Unloadings().size(), 2u);
  // The second unloading moves up to the front; another stop for the same building would now reach
  // it.
  EXPECT_EQ(rig.backpack.Unloadings()[0]->Routine(), second);
  EXPECT_EQ(rig.backpack.Unloadings()[1]->Target(), &other);

  // Forgets the hand-overs made inside the three starts.
  rig.handed.clear();
  rig.h.Step(4);
  std::vector<std::string> by;
  for (const Rig::Handed& x : rig.handed) by.push_back(x.by);
  // Within one frame the unloadings act in the order they were started, here at two and at four
  // frames after the start.
  EXPECT_EQ(by, (std::vector<std::string>{"second", "other", "second", "other"}));
}

TEST(BackpackUnloading, APredicateUnloadingTakesWhatMatchesTopFirstUntilStopped) {
  Rig rig;
  std::vector<BackpackItem*> items = rig.Fill({2, 0, 2, 1});
  auto isBrick = [](BackpackItem* i) { return i->id == 2; };
  const int f = rig.h.Frame();
  // This form takes no request and no completion callback, so it has no end of its own. It waits
  // for matching items until it is stopped.
  rig.backpack.StartUnloading(&rig.building, kInterval, isBrick, rig.Record());
  rig.h.Step(6);
  EXPECT_EQ(rig.handed, (std::vector<Rig::Handed>{{items[2], f, ""}, {items[0], f + 2, ""}}));
  ASSERT_EQ(rig.backpack.Unloadings().size(), 1u);
  EXPECT_TRUE(rig.backpack.Unloadings()[0]->Routine());

  rig.backpack.AddItem(&rig.Item(2), 0, kKeepScale);
  // One frame is enough: the interval after the last hand-over is long over, and the routine looks
  // again every frame.
  rig.h.Step();
  EXPECT_EQ(rig.handed.size(), 3u);
  rig.backpack.StopUnloading(&rig.building);
  // Added after the stop, so it stays in the backpack and appears as the final 2 in the saved
  // kinds.
  rig.backpack.AddItem(&rig.Item(2), 0, kKeepScale);
  rig.h.Step(4);
  EXPECT_EQ(rig.handed.size(), 3u);
  EXPECT_EQ(rig.backpack.GetSaveData(), (std::vector<int>{0, 1, 2}));
}

TEST(BackpackUnloading, TheFilteredFormCountsOnlyWhatItsFilterAcceptsAndEndsQuietly) {
  Rig rig;
  std::vector<BackpackItem*> items = rig.Fill({0, 0, 0, 0});
  // The marks are on slots 0 and 2 while all four items are of the requested kind, so only the
  // filter can explain why the top item is passed over.
  items[0]->gameObject().SetTag("Marked");
  items[2]->gameObject().SetTag("Marked");
  auto marked = [](BackpackItem* i) { return i->CompareTag("Marked"); };

  auto data = std::make_shared<Backpack::UnloadingData>(&rig.building, Request{{0, 2}});
  // The routine is started directly, not through StartUnloading, so the test keeps its handle to
  // see whether it still runs.
  engine::RoutineHandle filtered = rig.backpack.StartRoutine(
      rig.backpack.UnloadindCor(data, kInterval, rig.Record(), Backpack::ItemPredicate(marked)));
  // Without a filter nothing qualifies.
  auto unfiltered = std::make_shared<Backpack::UnloadingData>(&rig.building, Request{{0, 1}});
  engine::RoutineHandle none = rig.backpack.StartRoutine(
      rig.backpack.UnloadindCor(unfiltered, kInterval, rig.Record(), Backpack::ItemPredicate()));
  rig.h.Step(6);
  ASSERT_EQ(rig.handed.size(), 2u);
  EXPECT_EQ(rig.handed[0].item, items[2]);
  EXPECT_EQ(rig.handed[1].item, items[0]);
  // The filtered routine ends by itself once its count of two is met, while the one without a
  // filter goes on waiting and has to be stopped below.
  EXPECT_FALSE(filtered);
  EXPECT_TRUE(none);
  EXPECT_EQ(rig.backpack.CurrentItemsCount(), 2);
  rig.backpack.StopRoutine(none);
}

// As paying does: each item flies off and is destroyed when it lands. Callers may also
// stop an unloading from inside its own steps.
TEST(BackpackUnloading, CallersMayStopTheirUnloadingFromItsStepsAndDestroyWhatLands) {
  Rig rig;
  rig.Fill({1, 0, 0, 1, 0, 1, 1});
  int paid = 0, completes = 0;
  // An item must read as null here once it has landed and been destroyed.
  std::vector<engine::Ref<BackpackItem>> flying;
  auto fly = [&](BackpackItem* i) {
    flying.emplace_back(i);
    // The item has already left the backpack when it is handed over, so it can start a move of its
    // own. A 0.5 s flight calls back five frames after it starts.
    i->MoveWorld(rig.building.transform().Position(), 0.5f, kKeepScale, true, [&](BackpackItem* landed) {
      ++paid;
      landed->DestroyItem();
    });
  };
  auto stopWhenDone = [&] {
    ++completes;
    // Runs inside the routine that is being stopped. The count of one below shows that this does
    // not complete it a second time.
    rig.backpack.StopUnloading(&rig.building);
  };
  rig.backpack.StartUnloading(&rig.building, kInterval, fly, stopWhenDone, {{0, 2}});
  // Stops itself at its second hand-over: at the first its record is not listed yet.
  GameObject& other = rig.h.scene().CreateObject("other building");
  auto stopAtOnce = [&](BackpackItem* i) {
    rig.handed.push_back({i, rig.h.Frame(), "self"});
    // The first call finds no record for this target and has no effect. The second, two frames
    // later, ends the routine from within its own hand-over, so exactly two items are recorded.
    rig.backpack.StopUnloading(&other);
  };
  rig.backpack.StartUnloading(&other, kInterval, stopAtOnce, rig.Done(), {{1, -1}});
  // The second item to pay leaves at frame 2 and lands at frame 7, so twelve frames cover both
  // landings.
  rig.h.Step(12);
  EXPECT_EQ(paid, 2);
  EXPECT_EQ(completes, 1);
  ASSERT_EQ(flying.size(), 2u);
  EXPECT_EQ(flying[0].Get(), nullptr);
  EXPECT_EQ(flying[1].Get(), nullptr);
  EXPECT_EQ(rig.handed.size(), 2u);
  EXPECT_TRUE(rig.completed.empty());
  EXPECT_TRUE(rig.backpack.Unloadings().empty());
  // Of {1, 0, 0, 1, 0, 1, 1}, paying took the kind 0 items in slots 4 and 2, and the other
  // building the kind 1 items in slots 6 and 5.
  EXPECT_EQ(rig.backpack.GetSaveData(), (std::vector<int>{1, 0, 1}));
}

}  // namespace
