// The looks that templates put together: buildings and towers, resource items, the
// island, the territory disc and the smoke puff.
#include <gtest/gtest.h>

#include <algorithm>

#include "art/buildings.h"
#include "art/island.h"
#include "art/particles.h"
#include "art/resources.h"
#include "art/tower.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/art/art_scene.h"

namespace {

using engine::Bounds;
using engine::Vector3;
using haulhold::BuildingStyle;
using Type = haulhold::CurrencyType;

// The box around a model's neutral and team parts.
Bounds Around(const haulhold::ModelMeshes& m) {
  // Starts from the neutral part, which must exist. The team part may be missing, and the box is
  // then the neutral one's.
  Vector3 lo = m.neutral->GetBounds().min(), hi = m.neutral->GetBounds().max();
  if (m.team) {
    Vector3 tlo = m.team->GetBounds().min(), thi = m.team->GetBounds().max();
    lo = {std::min(lo.x, tlo.x), std::min(lo.y, tlo.y), std::min(lo.z, tlo.z)};
    hi = {std::max(hi.x, thi.x), std::max(hi.y, thi.y), std::max(hi.z, thi.z)};
  }
  // Bounds takes a centre and a full size: corners at -1 and 3 give centre 1 and size 4.
  return Bounds((lo + hi) * 0.5f, hi - lo);
}

TEST(BuildingModels, GrowWithTheLevelAndTheTowerStandsOut) {
  // Pairs a builder with a name for failure messages. Both builders take a level and return the
  // same kind of model, so one loop covers them.
  struct Style {
    const char* name;
    haulhold::ModelMeshes (*build)(int);
  };
  for (Style style : {Style{"building", haulhold::BuildBuildingModel}, Style{"tower", haulhold::BuildTowerModel}}) {
    SCOPED_TRACE(style.name);
    float lastHeight = 0, lastVolume = 0;
    for (int level = 0; level <= haulhold::kBuildingTopModel; ++level) {
      Vector3 size = Around(style.build(level)).size();
      EXPECT_GE(size.y, lastHeight) << "level " << level;
      // The height may stay the same from one level to the next, but the box has to grow by more
      // than a tenth: after a volume of 10 the next must exceed 11.
      EXPECT_GT(size.x * size.y * size.z, lastVolume * 1.1f) << "level " << level;
      lastHeight = size.y;
      lastVolume = size.x * size.y * size.z;
    }
  }
  Vector3 house = Around(haulhold::BuildBuildingModel(haulhold::kBuildingTopModel)).size();
  Vector3 tower = Around(haulhold::BuildTowerModel(haulhold::kBuildingTopModel)).size();
  // House and tower are compared at the same top level. Against a house 3 high the tower must be
  // taller than 5.4.
  EXPECT_GT(tower.y, 1.8f * house.y);
  EXPECT_GT(tower.y / tower.x, 2.0f) << "tall and slender";
  EXPECT_LT(house.y / house.x, 1.2f);
}

TEST(BuildingLook, StartsUnboughtWithOneModelPerLevel) {
  struct Case {
    BuildingStyle style;
    int levels;
    int fraction;
  };
  const Case cases[] = {{BuildingStyle::House, 4, 1}, {BuildingStyle::Tower, 8, 5}, {BuildingStyle::House, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    art_test::ArtScene s;
    auto& root = s.scene().CreateObject("Building");
    haulhold::BuildingLook look = haulhold::AddBuildingLook(root, s.art, c.fraction, c.levels, c.style);
    s.scene().Start();
    // The content is switched off as a whole, which hides the model that is active inside it; the
    // placeholder stands in its place.
    EXPECT_FALSE(look.content->ActiveSelf());
    EXPECT_TRUE(look.placeholder->ActiveInHierarchy());
    EXPECT_FALSE(look.ruins->ActiveSelf());
    // Asserted before the loop, which indexes the models up to the number of levels.
    ASSERT_EQ(look.models.size(), static_cast<size_t>(c.levels));
    const char* prefix = c.style == BuildingStyle::Tower ? "tower_" : "building_";
    for (int k = 0; k < c.levels; ++k) {
      engine::GameObject& model = look.models[static_cast<size_t>(k)]->gameObject();
      EXPECT_EQ(model.transform().Parent(), &look.content->transform());
      // Model 1 is the active one even though the building is unbought. With a single level min(1,
      // 0) picks model 0, the only one there is.
      EXPECT_EQ(model.ActiveSelf(), k == std::min(1, c.levels - 1)) << k;
      // Levels beyond the top model go on showing its mesh, so a building may have more levels
      // than there are models.
      int shown = std::min(k, haulhold::kBuildingTopModel);
      EXPECT_EQ(model.GetComponent<engine::MeshFilter>()->SharedMesh(),
                s.art.GetMesh(prefix + std::to_string(shown)));
      engine::Transform* team = model.transform().Find("Team");
      ASSERT_NE(team, nullptr) << k;
      EXPECT_EQ(team->gameObject().GetComponent<engine::MeshRenderer>()->SharedMaterial(),
                s.art.FractionMaterial(c.fraction));
    }
    EXPECT_EQ(look.models[0]->SharedMaterial(), s.art.GetMaterial("buildings"));
    Vector3 tag = look.priceTagPoint->Position();
    EXPECT_LT(tag.z, -2.5f) << "in front of the model, towards the camera";
  }
}

TEST(ResourceLook, ItemsFitTheirSlotAndTheRingLiesFlatAroundThem) {
  for (Type type : {Type::Wood, Type::Stone, Type::Brick}) {
    SCOPED_TRACE(static_cast<int>(type));
    art_test::ArtScene s;
    const Bounds& b = s.art.ResourceMesh(type)->GetBounds();
    // Extents are half sizes, so 0.5 lets an item fill a slot one unit wide. The mesh is measured
    // here before the item scale is applied.
    EXPECT_LE(b.extents.x, 0.5f);
    EXPECT_LE(b.extents.z, 0.5f);
    EXPECT_GT(b.size().y, 0.4f);
    EXPECT_LE(b.max().y, 1.0f);
    EXPECT_NEAR(b.min().y, 0.0f, 0.1f) << "stands on its origin";

    auto& item = s.scene().CreateObject("Item");
    haulhold::ResourceLook look = haulhold::AddResourceLook(item, s.art, type);
    EXPECT_EQ(look.model->GetComponent<engine::MeshFilter>()->SharedMesh(), s.art.ResourceMesh(type));
    EXPECT_EQ(look.model->SharedMaterial(), s.art.GetMaterial("items"));
    EXPECT_NEAR(look.model->transform().LossyScale().x, haulhold::kResourceItemScale, 1e-6f);
    ASSERT_GT(look.highlight->transform().ChildCount(), 0);
    EXPECT_EQ(look.highlight->transform().GetChild(0), &look.ring->transform()) << "the base ring comes first";
    EXPECT_EQ(look.ring->SharedMaterial(), s.art.GetMaterial("ring"));
    // A sprite's face looks along back, so this is where the ring faces after its turn. The limit
    // of 0.999 allows a tilt of about 2.5 degrees.
    Vector3 facing = look.ring->transform().Rotation() * Vector3::back();
    EXPECT_GT(facing.y, 0.999f) << "the ring's face looks up";
    float across = look.ring->Sprite()->Size().x * look.ring->transform().LossyScale().x;
    // Both sides are full widths with scale applied. An item with a half width of 0.4 at a scale
    // of 1 needs a ring wider than 0.8.
    EXPECT_GT(across, 2 * std::max(b.extents.x, b.extents.z) * haulhold::kResourceItemScale);
  }
}

TEST(IslandLook, TheGrassTopIsTheWalkableGround) {
  const haulhold::IslandShape shapes[] = {{}, {24, 16, 8, 1.0f}, {12, 12, 6, 2.0f}};
  for (const haulhold::IslandShape& shape : shapes) {
    SCOPED_TRACE(shape.width);
    haulhold::IslandMeshes island = haulhold::BuildIslandMeshes(shape);
    const engine::Bounds grass = island.ground->GetBounds();
    // Compared exactly, without a tolerance: the ground is to lie at height 0 itself, not merely
    // near it.
    EXPECT_EQ(grass.min().y, 0.0f) << "flat";
    EXPECT_EQ(grass.max().y, 0.0f) << "flat";
    EXPECT_NEAR(grass.size().x, shape.width, 1e-3f);
    EXPECT_NEAR(grass.size().z, shape.depth, 1e-3f);
    // The beach starts at the grass's edge and slopes down and out from it.
    const engine::Bounds beach = island.beach->GetBounds();
    EXPECT_NEAR(beach.max().y, 0.0f, 1e-4f) << "nothing stands above the ground";
    // The beach must stick out by more than its width on both sides, yet by less than 1.5 beyond
    // that. For a width of 24 and a beach width of 1 it measures over 26 across and ends before
    // 14.5.
    EXPECT_GT(beach.size().x, shape.width + 2 * shape.beachWidth);
    EXPECT_LT(beach.max().x, shape.width / 2 + shape.beachWidth + 1.5f);
    // The foam lies round the island at the water line.
    const engine::Bounds foam = island.foam->GetBounds();
    EXPECT_NEAR(foam.center.y, haulhold::kWaterLevel, 0.01f);
    EXPECT_GT(foam.min().x, beach.min().x - 1.0f);
    EXPECT_GT(foam.size().x, shape.width);
  }
  // Dressing frames the level from the beach and never stands on the grass.
  art_test::ArtScene s;
  const haulhold::IslandShape shape{30, 40, 6, 1.6f};
  auto& island = s.scene().CreateObject("Island");
  haulhold::AddIslandLook(island, s.art, shape, 24, 5);
  engine::Transform* dressing = island.transform().Find("Decorations");
  ASSERT_NE(dressing, nullptr);
  // As many pieces as were asked for, so none was dropped for want of room and the loop below has
  // something to check.
  ASSERT_EQ(dressing->ChildCount(), 24);
  for (engine::Transform* piece : dressing->Children()) {
    Vector3 p = piece->Position();
    float qx = std::fabs(p.x) - (shape.width / 2 - shape.cornerRadius);
    float qz = std::fabs(p.z) - (shape.depth / 2 - shape.cornerRadius);
    // Distance from the rounded edge of the grass, negative on it. With half sizes 15 and 20 and a
    // corner radius of 6, a piece at (16, 0) has qx 7 and qz -14 and lies 1 outside. A point at
    // (13, 17) has qx 4 and qz 3, which gives 5 - 6 = -1, on the grass.
    float outside = engine::Vector2{std::max(qx, 0.0f), std::max(qz, 0.0f)}.magnitude() +
                    std::min(std::max(qx, qz), 0.0f) - shape.cornerRadius;
    EXPECT_GT(outside, 0.2f) << piece->gameObject().Name();
    EXPECT_LT(outside, shape.beachWidth);
    EXPECT_NE(piece->gameObject().GetComponent<engine::MeshFilter>()->SharedMesh(), nullptr);
  }

  auto water = haulhold::BuildWaterMesh(100);
  EXPECT_EQ(water->GetBounds().center.y, haulhold::kWaterLevel);
  EXPECT_LT(haulhold::kWaterLevel, 0);
}

TEST(TerritoryDisc, UvsGiveTheNormalisedRadius) {
  auto disc = haulhold::BuildTerritoryDiscMesh();
  // One uv for each vertex, because the loop reads both arrays with the same index.
  ASSERT_EQ(disc->Uv().size(), disc->Vertices().size());
  int rim = 0;
  for (size_t i = 0; i < disc->Vertices().size(); ++i) {
    const Vector3& p = disc->Vertices()[i];
    engine::Vector2 uv = disc->Uv()[i];
    // The disc has a radius of 0.5, so the division makes the rim 1. A vertex at x 0.25 has radius
    // 0.5, and its uv must lie 0.25 from the middle of the texture.
    float radius = engine::Vector2{p.x, p.z}.magnitude() / 0.5f;
    EXPECT_NEAR(2 * (uv - engine::Vector2{0.5f, 0.5f}).magnitude(), radius, 1e-5f);
    EXPECT_EQ(p.y, 0);
    // Adds 1 for a vertex on the rim. The count decides how many corners the disc's outline has.
    rim += std::fabs(radius - 1) < 1e-5f;
  }
  EXPECT_GE(rim, 48) << "round enough at the size of a level";
}

TEST(SmokePuff, BurstsRisesAndFadesOnlyWhenPlayed) {
  art_test::ArtScene s;
  auto& holder = s.scene().CreateObject("Effects");
  engine::ParticleSystem& smoke = haulhold::AddSmokePuff(holder, s.art);
  s.scene().Start();
  // Half a second passes before Play, so a system that starts by itself would already show
  // particles.
  s.driver.RunFor(0.5);
  EXPECT_EQ(smoke.ParticleCount(), 0) << "it waits to be played";

  smoke.Play();
  s.driver.Step();
  int count = smoke.ParticleCount();
  EXPECT_GE(count, 14);
  EXPECT_LE(count, 20);
  // Averages the height and the alpha over the living particles. It divides by their number, so it
  // must be called while there are some.
  auto mean = [&] {
    float y = 0, a = 0;
    for (const engine::Particle& p : smoke.Particles()) y += p.position.y, a += p.color.a;
    return std::pair{y / static_cast<float>(smoke.ParticleCount()), a / static_cast<float>(smoke.ParticleCount())};
  };
  auto [y0, a0] = mean();
  s.driver.RunFor(0.4);
  // An unchanged count suggests that no particle has died yet, so both averages cover the whole
  // burst. Had some gone, the mean could shift without any particle rising or fading.
  ASSERT_EQ(smoke.ParticleCount(), count);
  auto [y1, a1] = mean();
  EXPECT_GT(y1, y0 + 0.3f) << "rises";
  EXPECT_LT(a1, a0) << "fades";
  // By now about 1.4 seconds have passed since Play, and the burst must be over without having
  // started again.
  s.driver.RunFor(1.0);
  EXPECT_EQ(smoke.ParticleCount(), 0);
  EXPECT_EQ(smoke.SharedMaterial(), s.art.GetMaterial("smoke"));
}

}  // namespace
