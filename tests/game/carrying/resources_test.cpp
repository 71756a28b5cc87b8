// Resource items and packs: fractions and their outline ring, picking, and packs
// dropped by size and scattered from their centre.
#include "game/carrying/pickable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "game/carrying/multi_highlight.h"
#include "game/carrying/resources_controller.h"
#include "game/carrying/resources_pack.h"
#include "tests/game/carrying/printers.h"
#include "tests/support/level_fixture.h"

namespace {

using engine::Vector3;
using haulhold::Pickable;
using haulhold::ResourcesController;
using hh_test::Currency;
using hh_test::FractionType;
using Fractions = std::vector<FractionType>;

// Each sector of the ring: its colour, the arc left out and its turn.
struct Sector {
  engine::Color color;
  // Both are in degrees. With n sectors each one leaves out 360 − 360/n and is turned 360/n
  // further than the one before: three sectors leave out 240 and stand at 0, 120 and 240.
  float arc, angle;
  // Compares member by member, so whole rings can be checked with one EXPECT_EQ. The floats must
  // match exactly, without a tolerance.
  bool operator==(const Sector&) const = default;
};
std::vector<Sector> Ring(const Pickable& item) {
  std::vector<Sector> out;
  for (engine::Transform* child : item.multiHighlight->transform().Children()) {
    // The tests change fractions several times without running a frame, so sectors already marked
    // for destruction can still be children here. Counting them would mix an old ring into the new
    // one.
    if (child->gameObject().IsPendingDestroy()) continue;
    engine::Material& m = child->gameObject().GetComponent<engine::SpriteRenderer>()->GetMaterial();
    out.push_back({m.GetColor("_Color"), m.GetFloat("_Arc1"), m.GetFloat("_Angle")});
  }
  return out;
}

const engine::Color kBlue{0, 0, 1}, kRed{1, 0, 0}, kGreen{0, 1, 0};

struct PickableTest : ::testing::Test {
  hh_test::GameScene game;
  // Built from `game`, so it has to be declared after it. The empty list means the item starts
  // without fractions, and each test adds its own.
  Pickable& item = hh_test::AddItem(game.h.scene().CreateObject("ground"), Currency::Stone, {});
  void SetUp() override { game.h.scene().Start(); }
};

TEST_F(PickableTest, TheRingHasASectorPerFractionInTheOrderTheyCame) {
  item.AddFraction(FractionType::Blue);
  item.AddFraction(FractionType::Green);
  EXPECT_EQ(Ring(item), (std::vector<Sector>{{kBlue, 180, 0}, {kGreen, 180, 180}}));
  item.AddFraction(FractionType::Red);
  EXPECT_EQ(Ring(item), (std::vector<Sector>{{kBlue, 240, 0}, {kGreen, 240, 120}, {kRed, 240, 240}}));

  // Unlike AddFraction, this replaces the whole list: three sectors become one, and a single
  // sector leaves out 360 − 360 = 0 degrees.
  item.SetFraction(FractionType::Red);
  EXPECT_EQ(item.Fractions(), Fractions{FractionType::Red});
  EXPECT_EQ(Ring(item), (std::vector<Sector>{{kRed, 0, 0}})) << "one whole red ring";
}

TEST_F(PickableTest, AFractionIsListedOnceAndLosingTheLastHidesTheRingUntilOneComes) {
  item.AddFraction(FractionType::Blue);
  item.AddFraction(FractionType::Blue);
  EXPECT_EQ(item.Fractions(), Fractions{FractionType::Blue});
  item.RemoveFraction(FractionType::Blue);
  EXPECT_TRUE(item.Fractions().empty());
  EXPECT_TRUE(item.multiHighlight->IsHidden());
  // The ring has to come back with one sector for red alone. A leftover blue sector would show up
  // as a second entry, and the arc would be 180 instead of 0.
  item.AddFraction(FractionType::Red);
  EXPECT_FALSE(item.multiHighlight->IsHidden());
  EXPECT_EQ(Ring(item), (std::vector<Sector>{{kRed, 0, 0}}));
}

TEST_F(PickableTest, PickingSwitchesTheColliderOffAndHidesTheRing) {
  // The item needs a fraction first: without one the ring is hidden anyway, and neither the hiding
  // nor the return after Drop() would prove a thing.
  item.SetFraction(FractionType::Blue);
  item.Pick();
  EXPECT_TRUE(item.IsPicked());
  EXPECT_FALSE(item.collider->Enabled());
  EXPECT_TRUE(item.multiHighlight->IsHidden());
  item.Drop();
  EXPECT_FALSE(item.IsPicked());
  EXPECT_TRUE(item.collider->Enabled());
  EXPECT_FALSE(item.multiHighlight->IsHidden());
}

TEST(ResourcesPack, TheSizeChoosesTheTemplateAndAnyOtherValueASmallPack) {
  struct Case {
    int size;
    size_t items;  // small 2, medium 3, big 4
  };
  // −1 and 3 lie just outside the three sizes on either side and both have to give the two items
  // of a small pack. Each case gets its own scene, so items of an earlier pack are not counted.
  for (Case c : {Case{-1, 2}, Case{0, 2}, Case{1, 3}, Case{2, 4}, Case{3, 2}}) {
    SCOPED_TRACE(c.size);
    hh_test::GameScene game;
    game.Spawn(hh_test::LevelPlan());
    game.resources->SpawnResources(static_cast<ResourcesController::ResourcesPackSize>(c.size), {4, 0, 4},
                                   FractionType::Green);
    EXPECT_EQ(game.GroundItems().size(), c.items);
  }
}

TEST(ResourcesPack, ItemsFlyFromTheCentreToTheirTurnedPlacesAndThePackGoes) {
  hh_test::GameScene game;
  haulhold::Level& level = game.Spawn(hh_test::LevelPlan());
  game.h.Step();  // frame 0 has run: the flights' first step has a frame time
  const Vector3 centre{4, 0, 4};
  game.resources->SpawnResources(ResourcesController::ResourcesPackSize::Medium, centre, FractionType::Green);
  std::vector<Pickable*> items = game.GroundItems();
  ASSERT_EQ(items.size(), 3u);
  auto* pack = level.transform().Find("MediumPack");
  ASSERT_NE(pack, nullptr);
  EXPECT_TRUE(pack->gameObject().IsPendingDestroy());
  EXPECT_EQ(pack->ChildCount(), 0) << "its items belong to the level now";
  // Copied now because the pack is about to be destroyed, while the places are still needed after
  // the steps below.
  const auto places = pack->gameObject().GetComponent<haulhold::ResourcesPack>()->initialTransforms;
  // The first step of each flight has run: an eighth of a second along an arc from the centre.
  const float t = 0.125f / 0.8f;
  for (size_t i = 0; i < items.size(); ++i) {
    const Vector3 line = centre + (places[i].position - centre) * t;
    // The height is a parabola that is zero at both ends and 2 at the middle. Here t is 0.15625,
    // so the item is 8 · 0.15625 · 0.84375, about 1.05, above the straight line.
    EXPECT_TRUE(Vector3::Approximately(items[i]->transform().Position(), line + Vector3{0, 8 * t * (1 - t), 0}));
    EXPECT_EQ(items[i]->Fractions(), Fractions{FractionType::Green});
    EXPECT_FALSE(items[i]->IsPicked());
  }

  // 0.8 / 0.125 is 6.4, so the seventh step is the first at or past the end. One step ran within
  // SpawnResources, which leaves six. The landing is compared exactly, so a flight must finish on
  // its place and not near it.
  game.h.Step(6);  // a 0.8 s flight: there at its 7th step
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->transform().Position(), places[i].position);
  // Laid out (1, 0, 0), (−1, 0, 0), (0, 0, 1) around the centre and turned as one.
  const Vector3 a = places[0].position - centre, b = places[1].position - centre, c = places[2].position - centre;
  EXPECT_NEAR(a.magnitude(), 1, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(a, b), -1, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(a, c), 0, 1e-5f);
  // The turn itself is not fixed, so only relations between the places are checked. (1, 0, 0) ×
  // (0, 0, 1) has y = −1 and a turn about the vertical axis keeps that; a mirrored layout would
  // give +1.
  EXPECT_NEAR(Vector3::Cross(a, c).y, -1, 1e-5f) << "the same turn for all";
  EXPECT_EQ(game.h.scene().Find("MediumPack"), nullptr);
}

}  // namespace
