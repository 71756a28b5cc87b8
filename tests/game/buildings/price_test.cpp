// Prices and currencies: paying down, the order of events, shared entries, wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/buildings/price.h"

namespace {

using haulhold::Price;
using Type = Price::Currency::Type;
using Lines = std::vector<std::string>;

std::shared_ptr<Price> Definition(std::vector<std::pair<Type, uint64_t>> amounts) {
  std::vector<std::shared_ptr<Price::Currency>> list;
  for (auto [type, amount] : amounts) list.push_back(Price::Currency::Create(type, amount));
  return std::make_shared<Price>(std::move(list));
}

// Records the events of a price and of its currencies, in the order they are raised.
struct Recorder {
  Lines log;
  void Watch(Price& price) {
    price.OnChanged.Add([this] { log.push_back("price.changed"); });
    price.OnPayedOut.Add([this] { log.push_back("price.payed"); });
    for (const auto& c : price.Currencies()) {
      std::string name = std::to_string(static_cast<int>(c->CurrentType()));
      c->OnChanged.Add([this, name] { log.push_back(name + ".changed"); });
      c->OnPayedOut.Add([this, name] { log.push_back(name + ".payed"); });
    }
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
};

TEST(Price, PayingItemByItemRaisesTheCurrencyAndThePriceEventsInOrder) {
  auto price = Price::Create(*Definition({{Type::Wood, 3}, {Type::Stone, 2}}));
  const auto& wood = price->Currencies()[0];
  const auto& stone = price->Currencies()[1];
  Recorder r;
  r.Watch(*price);
  for (int i = 0; i < 3; ++i) wood->Reduce(1);
  EXPECT_EQ(r.Count("0.changed"), 3);
  EXPECT_EQ(r.Count("0.payed"), 1);
  EXPECT_EQ(r.Count("price.changed"), 3);
  EXPECT_EQ(r.Count("price.payed"), 0);
  // Paying the last wood: the currency's payout (the price checks first, and finds
  // stone owed), then the change.
  EXPECT_EQ(Lines(r.log.end() - 3, r.log.end()), (Lines{"0.payed", "price.changed", "0.changed"}));
  EXPECT_FALSE(price->IsPayedOut());

  r.log.clear();
  stone->Reduce(1);
  stone->Reduce(1);
  // The price's own handlers were added first, so they run before our listeners.
  EXPECT_EQ(r.log, (Lines{"price.changed", "1.changed", "price.payed", "1.payed", "price.changed", "1.changed"}));
  EXPECT_TRUE(price->IsPayedOut());

  r.log.clear();
  stone->Reduce(1);  // already paid: absorbed without an event
  EXPECT_TRUE(r.log.empty());
}

TEST(Price, OverpayingStopsAtZeroAndAnUninitializedCurrencyOnlyReportsTheChange) {
  auto c = Price::Currency::Create(Type::Brick, 2);
  c->Initialize();
  Lines log;
  c->OnChanged.Add([&] { log.push_back("changed"); });
  c->OnPayedOut.Add([&] { log.push_back("payed"); });
  c->Reduce(5);
  EXPECT_EQ(c->CurrentPrice(), 0u);
  EXPECT_EQ(log, (Lines{"payed", "changed"}));

  auto raw = Price::Currency::Create(Type::Wood, 4);
  raw->OnChanged.Add([&] { log.push_back("raw.changed"); });
  raw->OnPayedOut.Add([&] { log.push_back("raw.payed"); });
  raw->Reduce(1);  // never initialized: nothing is owed, and it is not "paid" either
  raw->Reduce(1);
  EXPECT_EQ(raw->CurrentPrice(), 0u);
  EXPECT_FALSE(raw->IsPayedOut());
  EXPECT_EQ(Lines(log.begin() + 2, log.end()), (Lines{"raw.changed", "raw.changed"}));
}

TEST(Price, AnEmptyPriceIsPaidFromTheStartButNeverReportsIt) {
  auto price = Price::Create(Price());
  Recorder r;
  r.Watch(*price);
  EXPECT_TRUE(price->IsPayedOut());
  price->PayOut();
  EXPECT_TRUE(r.log.empty());
}

TEST(Price, PayOutZeroesEveryCurrencyWithoutChangesAndReportsThePriceOnce) {
  auto price = Price::Create(*Definition({{Type::Wood, 3}, {Type::Stone, 2}}));
  Recorder r;
  r.Watch(*price);
  price->PayOut();
  EXPECT_EQ(r.log, (Lines{"0.payed", "price.payed", "1.payed"}));
  EXPECT_TRUE(price->IsPayedOut());
}

TEST(Price, AddingAndMultiplyingChangeTheSameObjectAndWrapAround) {
  auto price = Price::Create(*Definition({{Type::Wood, 1}, {Type::Brick, 0}}));
  Recorder r;
  r.Watch(*price);
  Price& same = *price + 2;
  EXPECT_EQ(&same, price.get());
  EXPECT_EQ(price->Currencies()[0]->CurrentPrice(), 3u);
  EXPECT_EQ(price->Currencies()[1]->CurrentPrice(), 2u);
  EXPECT_EQ(r.Count("price.changed"), 2);  // once per currency

  auto doubled = Price::Create(*Definition({{Type::Wood, 2}}));
  EXPECT_EQ((*doubled * 3).Currencies()[0]->CurrentPrice(), 6u);

  auto big = Price::Create(*Definition({{Type::Stone, UINT64_MAX}}));
  *big + 2;
  EXPECT_EQ(big->Currencies()[0]->CurrentPrice(), 1u);
  *big * 0;
  EXPECT_EQ(big->Currencies()[0]->CurrentPrice(), 0u);
}

TEST(Price, CurrenciesInitializeCopyAndCompare) {
  Price::Currency configured(Type::Stone, 7);
  configured.Set(3);
  Price::Currency a;
  a.InitializeFrom(configured);
  EXPECT_TRUE(a.IsInitialized());
  EXPECT_EQ(a.Price(), 7u);
  EXPECT_EQ(a.CurrentPrice(), 7u);
  Price::Currency b;
  b.CopyFrom(configured);
  EXPECT_EQ(b.Price(), 7u);
  EXPECT_EQ(b.CurrentPrice(), 3u);
  // The amounts are taken over, the type is not: comparing is by type alone.
  EXPECT_EQ(a.CurrentType(), Type::Wood);
  EXPECT_FALSE(a.Compare(configured));
  EXPECT_TRUE(a.Compare(Price::Currency(Type::Wood, 1)));
}

TEST(Price, PricesBuiltOverTheSameEntriesShareTheRemainingAmounts) {
  auto definition = Definition({{Type::Wood, 5}});
  auto first = Price::Create(*definition);
  first->Currencies()[0]->Reduce(2);
  EXPECT_EQ(definition->Currencies()[0]->CurrentPrice(), 3u);  // the entry itself was paid

  int secondChanges = 0;
  auto second = Price::Create(*definition);  // re-initializes: the amount is restored
  second->OnChanged.Add([&] { ++secondChanges; });
  EXPECT_EQ(first->Currencies()[0]->CurrentPrice(), 5u);
  first->Currencies()[0]->Reduce(1);
  EXPECT_EQ(second->Currencies()[0]->CurrentPrice(), 4u);
  EXPECT_EQ(secondChanges, 1);
}

// A building: listens to its live price and, when it is paid, levels up and replaces
// it — dropping the old price, its only owner, inside that price's own raise.
class Building {
 public:
  std::vector<std::shared_ptr<Price>> levels;
  std::shared_ptr<Price> live;
  int level = 0, changes = 0;

  void Apply() {
    live = Price::Create(*levels[static_cast<size_t>(level)]);
    live->OnChanged.Add(this, &Building::PriceOnChanged);
    live->OnPayedOut.Add(this, &Building::PriceOnPayedOut);
  }
  void PriceOnChanged() { ++changes; }
  void PriceOnPayedOut() {
    live->OnChanged.Remove(this, &Building::PriceOnChanged);
    live->OnPayedOut.Remove(this, &Building::PriceOnPayedOut);
    ++level;
    if (static_cast<size_t>(level) < levels.size()) {
      Apply();
    } else {
      live.reset();
    }
  }
};

TEST(Price, ABuildingMayDropItsPaidPriceInsideThePricesOwnRaise) {
  Building building;
  building.levels = {Definition({{Type::Wood, 2}}), Definition({{Type::Stone, 1}, {Type::Brick, 1}})};
  building.Apply();
  std::weak_ptr<Price> first = building.live;
  auto wood = building.live->Currencies()[0];
  wood->Reduce(1);
  wood->Reduce(1);  // the last unit: level up inside the payout
  EXPECT_EQ(building.level, 1);
  EXPECT_TRUE(first.expired());  // gone, and its late OnChanged reached nobody
  EXPECT_EQ(building.changes, 1);
  EXPECT_EQ(wood->OnChanged.ListenerCount(), 0);

  building.live->Currencies()[0]->Reduce(1);
  EXPECT_EQ(building.changes, 2);
  auto brick = building.live->Currencies()[1];
  brick->Reduce(1);  // the last level: the building lets go of its price entirely
  EXPECT_EQ(building.level, 2);
  EXPECT_EQ(building.live, nullptr);
  EXPECT_EQ(building.changes, 2);
}

}  // namespace
