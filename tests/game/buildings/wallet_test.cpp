// The wallet: increases, clamped reductions, rewards read from the shop controller, the
// order of change, event and display; and the shop controller's reward draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/buildings/currency_controller.h"
#include "save/kovo.h"
#include "save/kovo_initializer.h"
#include "save/kovo_puller.h"
#include "tests/support/scene_harness.h"
#include "ui/currency_view_controller.h"
#include "ui/shop_controller.h"

namespace {

using haulhold::CurrencyController;
using haulhold::ShopController;

// A scene with the currency view, the shop and the wallet on one object, and a single gold label.
// Handlers on the wallet's two events write to one list, so a test sees their order. The gold
// entry also copies the label's text at that moment, which shows whether the display had already
// moved. The handlers hold this, so a Wallet has to stay where it was built.
struct Wallet {
  Wallet() {
    h.scene().CreateObject("Kovo").AddComponent<Halvory::Kovo::KovoInitializer>();
    engine::GameObject& o = h.scene().CreateObject("Controllers");
    view = &o.AddComponent<haulhold::CurrencyViewController>();
    label = &h.scene().CreateObject("Gold").AddComponent<engine::Text>();
    label->text = "0";
    view->goldAmountTexts = {label};
    shop = &o.AddComponent<ShopController>();
    wallet = &o.AddComponent<CurrencyController>();
    h.scene().CreateObject("Puller").AddComponent<Halvory::Kovo::KovoPuller>();
    wallet->OnGoldChanged.Add([this] { events.push_back("gold " + label->text); });
    wallet->OnReward.Add([this] { events.push_back("reward"); });
    h.Step();
  }
  hh_test::SceneHarness h;
  haulhold::CurrencyViewController* view;
  engine::Text* label;
  ShopController* shop;
  CurrencyController* wallet;
  std::vector<std::string> events;
};

TEST(CurrencyController, AReductionStopsAtZeroAndStillTells) {
  Wallet w;
  w.wallet->IncreaseGold(30);
  w.h.Step(9);
  // Drops the entry made by the increase, so that the list holds only what the reduction raises.
  w.events.clear();
  w.wallet->ReduceGold(50);
  EXPECT_EQ(w.wallet->GoldAmount(), 0u);
  EXPECT_EQ(w.events, std::vector<std::string>{"gold 30"}) << "raised once, before the display follows";
  w.h.Step(9);
  EXPECT_EQ(w.label->text, "0");
  w.wallet->IncreaseGems(3);
  w.wallet->ReduceGems(5);
  EXPECT_EQ(w.wallet->GemsAmount(), 0u);
  // Increases wrap like any unsigned sum.
  w.wallet->IncreaseGold(UINT64_MAX);
  // 0 + (2^64 - 1) + 2 is 2^64 + 1, which leaves 1.
  w.wallet->IncreaseGold(2);
  EXPECT_EQ(w.wallet->GoldAmount(), 1u);
}

// With a level reward of 120 and a multiplier of 5, the first three rows expect 120 x 1, 120 x 3
// and 120 x 5. The custom 7 is paid as given, scaled by neither.
TEST(CurrencyController, RewardsPayWhatTheShopDrewThenTell) {
  struct Case {
    const char* name;
    void (*pay)(CurrencyController&);
    uint64_t paid;
  };
  for (Case c : {Case{"level x1", [](CurrencyController& w) { w.AddLevelReward(1); }, 120},
                 Case{"level x3", [](CurrencyController& w) { w.AddLevelReward(3); }, 360},
                 Case{"with the multiplier", [](CurrencyController& w) { w.AddLevelWithAdReward(); }, 600},
                 Case{"advertisement x2", [](CurrencyController& w) { w.GetAdvertisementRevard(2); }, 600},
                 Case{"custom", [](CurrencyController& w) { w.AddCustomReward(7); }, 7}}) {
    SCOPED_TRACE(c.name);
    Wallet w;
    // Set after the constructor's frame, so these values replace whatever the shop holds by then.
    w.shop->LevelReward = 120;
    w.shop->AdRewardMultiplier = 5;
    c.pay(*w.wallet);
    EXPECT_EQ(w.wallet->GoldAmount(), c.paid);
    EXPECT_EQ(w.events, (std::vector<std::string>{"gold 0", "reward"}));
    w.h.Step(9);
    EXPECT_EQ(w.label->text, std::to_string(c.paid)) << "the label counts up to it";
  }
}

TEST(ShopController, RewardsAreDrawnFromTheirRanges) {
  Wallet w;
  for (int i = 0; i < 200; ++i) {
    w.shop->GenerateLevelRward(1);
    EXPECT_GE(w.shop->LevelReward, 30u);
    EXPECT_LE(w.shop->LevelReward, 49u);
    w.shop->GenerateLevelRward(2);
    // For argument 2 the draw from 30 to 49 is doubled, not taken from a wider range: the results
    // are even and run from 2 x 30 = 60 to 2 x 49 = 98.
    EXPECT_EQ(w.shop->LevelReward % 2, 0u);
    EXPECT_GE(w.shop->LevelReward, 60u);
    EXPECT_LE(w.shop->LevelReward, 98u);
    w.shop->GenerateAdRewardMultiplier();
    EXPECT_GE(w.shop->AdRewardMultiplier, 2u);
    EXPECT_LE(w.shop->AdRewardMultiplier, 9u);
    // The argument 0.5 lowers the top of the range from 9 to 5; the bottom stays at 2.
    w.shop->GenerateAdRewardMultiplier(0.5f);
    EXPECT_GE(w.shop->AdRewardMultiplier, 2u);
    EXPECT_LE(w.shop->AdRewardMultiplier, 5u);
  }
}

TEST(ShopController, BuyingNeedsTheWholePrice) {
  Wallet w;
  w.shop->CurrentItemPrice = 100;
  w.wallet->IncreaseGold(99);
  w.shop->BuyNext();
  EXPECT_EQ(w.wallet->GoldAmount(), 99u);
  // 99 + 1 = 100 is exactly the price, which is enough.
  w.wallet->IncreaseGold(1);
  w.shop->BuyNext();
  EXPECT_EQ(w.wallet->GoldAmount(), 0u);
  // The second argument is 1, not 0, so a result of 0 cannot be that argument handed back.
  EXPECT_EQ(Halvory::Kovo::Kovo::Load<uint64_t>("GoldAmount", 1), 0u) << "and saved";
}

}  // namespace
