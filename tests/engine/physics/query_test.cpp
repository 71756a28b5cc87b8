// Sphere sweeps and overlaps: hit sets, order, and what they see during a level's
// creation.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/headless/driver.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Quaternion;
using engine::Vector3;
using Names = std::vector<std::string>;

Names NamesOf(const std::vector<engine::RaycastHit>& hits) {
  Names out;
  for (const auto& h : hits) out.push_back(h.collider->Name());
  return out;
}

// The territory claim's sweep: a column from 32 above down to 32 below.
std::vector<engine::RaycastHit> Claim(engine::Scene& scene, Vector3 at, float radius,
                                      uint32_t layers = PhysicsWorld::kAllLayers) {
  return PhysicsWorld::Of(scene).SphereCastAll(at + Vector3{0, 32, 0}, radius, Vector3::down(), 64, layers);
}

struct QueryTest : ::testing::Test {
  QueryTest() { scene().Start(); }
  engine::Scene& scene() { return driver.scene(); }

  template <class C, class... A>
  C& Make(const std::string& name, Vector3 at, A... args) {
    GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(at);
    return o.AddComponent<C>(args...);
  }

  engine::headless::Driver driver;
};

TEST_F(QueryTest, SweepHitsEveryShapeItTouchesByDistanceThenCreationOrder) {
  Make<engine::SphereCollider>("low", {0, 0, 0}, 0.5f);
  Make<engine::BoxCollider>("high", {1, 5, 0}, Vector3{1, 1, 1});
  Make<engine::SphereCollider>("tie first", {1, 2, 0}, 0.5f).SetIsTrigger(true);  // triggers count
  Make<engine::SphereCollider>("tie second", {-1, 2, 0}, 0.5f);
  Make<engine::CapsuleCollider>("capsule", {3, 1, 0}, 0.5f, 4.0f, 0);  // lying along x
  Make<engine::BoxCollider>("turned", {0, -10, 0}, Vector3{1, 1, 1}).transform().SetRotation(Quaternion::Euler(0, 45, 0));
  Make<engine::SphereCollider>("beside", {4, 0, 0}, 0.5f);
  Make<engine::SphereCollider>("below", {0, -40, 0}, 0.5f);
  Make<engine::BoxCollider>("start", {0, 32, 0}, Vector3{1, 1, 1});  // touched where the sweep begins
  Make<engine::SphereCollider>("other layer", {0, 1, 0}, 0.5f).gameObject().SetLayer(3);
  Make<engine::SphereCollider>("disabled", {0, 1, 0}, 0.5f).SetEnabled(false);
  Make<engine::SphereCollider>("inactive", {0, 1, 0}, 0.5f).gameObject().SetActive(false);
  scene().Destroy(Make<engine::SphereCollider>("pending", {0, 1, 0}, 0.5f).gameObject());

  auto hits = Claim(scene(), {0, 0, 0}, 2, ~(1u << 3));
  EXPECT_EQ(NamesOf(hits), (Names{"start", "high", "tie first", "tie second", "capsule", "low", "turned"}));
  ASSERT_EQ(hits.size(), 7u);
  const float expected[] = {0, 32 - (5.5f + std::sqrt(3.75f)), 32 - (2 + std::sqrt(5.25f)), 32 - (2 + std::sqrt(5.25f)),
                            29, 29.5f, 39.5f};
  for (size_t i = 0; i < hits.size(); ++i) EXPECT_NEAR(hits[i].distance, expected[i], 1e-4) << hits[i].collider->Name();
  EXPECT_EQ(NamesOf(Claim(scene(), {0, 0, 0}, 0)), (Names{"start", "other layer", "low", "turned"}));
}

TEST_F(QueryTest, OverlapSphereListsTouchingCollidersInCreationOrder) {
  Make<engine::BoxCollider>("b", {1.4f, 0, 0}, Vector3{1, 1, 1});
  Make<engine::SphereCollider>("a", {-1.4f, 0, 0}, 0.5f).SetIsTrigger(true);
  Make<engine::SphereCollider>("far", {0, 0, 3}, 0.5f);
  std::vector<std::string> names;
  for (Collider* c : PhysicsWorld::Of(scene()).OverlapSphere({0, 0, 0}, 1)) names.push_back(c->Name());
  EXPECT_EQ(names, (Names{"b", "a"}));
}

// A collider moved while switched off (a carried item's), or while its object is
// inactive, is found where it is once it is back on, and no longer where it was.
TEST_F(QueryTest, AColliderMovedWhileOffIsFoundWhereItIsOnceBackOn) {
  auto& off = Make<engine::SphereCollider>("off", {0, 0, 0}, 0.5f);
  auto& hidden = Make<engine::SphereCollider>("hidden", {0, 0, 0}, 0.5f);
  PhysicsWorld& world = PhysicsWorld::Of(scene());
  auto names = [&](Vector3 at) {
    Names out;
    for (Collider* c : world.OverlapSphere(at, 1)) out.push_back(c->Name());
    return out;
  };
  EXPECT_EQ(names({0, 0, 0}), (Names{"off", "hidden"}));
  off.SetEnabled(false);
  hidden.gameObject().SetActive(false);
  for (int step = 1; step <= 3; ++step) {
    off.transform().SetPosition({static_cast<float>(step) * 5, 0, 0});
    hidden.transform().SetPosition({0, 0, static_cast<float>(step) * 5});
    driver.Step();
    EXPECT_TRUE(names({0, 0, 0}).empty());
  }
  off.SetEnabled(true);
  hidden.gameObject().SetActive(true);
  EXPECT_TRUE(names({0, 0, 0}).empty());
  EXPECT_EQ(names({15, 0, 0}), Names{"off"});
  EXPECT_EQ(names({0, 0, 15}), Names{"hidden"});
}

// A level whose root claims its ground while the level is being created, the way a
// tower does from its level's creation callback.
struct Claimer : engine::Component {
  Names seen;
  void Awake() override {
    // Something made inside the same call is seen at once...
    GameObject& dropped = scene().CreateObject("dropped", &transform());
    dropped.transform().SetLocalPosition({0, 0, 1});
    dropped.AddComponent<engine::SphereCollider>(0.25f);
    for (const auto& h : Claim(scene(), transform().Position(), 3)) seen.push_back(h.collider->Name());
  }
};

engine::PrefabRef LevelPrefab() {
  return engine::MakePrefab("level", [](GameObject& root) {
    root.AddComponent<Claimer>();
    for (int i = 0; i < 3; ++i) {
      GameObject& item = root.scene().CreateObject("item" + std::to_string(i), &root.transform());
      item.transform().SetLocalPosition({static_cast<float>(i) - 1, 0, 0});
      item.AddComponent<engine::BoxCollider>(Vector3{0.5f, 0.5f, 0.5f}).SetIsTrigger(true);
    }
  });
}

TEST_F(QueryTest, ALevelSeesItsOwnItemsWhileItIsCreatedAndNotTheOneItReplaces) {
  auto prefab = LevelPrefab();
  GameObject& first = scene().Instantiate(*prefab, {10, 0, 0}, {});
  EXPECT_EQ(first.GetComponent<Claimer>()->seen, (Names{"item1", "item0", "item2", "dropped"}));
  driver.Step();
  // The next level replaces it in the same frame, at the same place.
  scene().Destroy(first);
  GameObject& second = scene().Instantiate(*prefab, {10, 0, 0}, {});
  EXPECT_EQ(second.GetComponent<Claimer>()->seen, (Names{"item1", "item0", "item2", "dropped"}));
  for (const auto& h : Claim(scene(), {10, 0, 0}, 3)) EXPECT_FALSE(h.collider->IsPendingDestroy());
}

Vector3 Middle(const Collider& c) {
  engine::Aabb box = c.Bounds();
  return (box.min + box.max) * 0.5f;
}

// The grid must find exactly what a walk over every collider finds, through moves,
// shape edits of every kind (spheres, boxes, capsules: sizes, centres, directions),
// switching off and on and removals (of the collider or of its object), for shapes
// small and large.
TEST_F(QueryTest, SweepsMatchAnExhaustiveSearch) {
  std::mt19937 rng(7);
  auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  std::vector<Collider*> all;
  for (int i = 0; i < 400; ++i) {
    Vector3 at{real(-30, 30), real(-2, 4), real(-30, 30)};
    Collider* c;
    int kind = i % 3;
    float big = i % 50 == 0 ? 20.0f : 1.0f;
    if (kind == 0) {
      c = &Make<engine::SphereCollider>("s" + std::to_string(i), at, real(0.1f, 1) * big);
    } else if (kind == 1) {
      c = &Make<engine::BoxCollider>("b" + std::to_string(i), at, Vector3{real(0.2f, 2), real(0.2f, 2), real(0.2f, 2)} * big);
    } else {
      c = &Make<engine::CapsuleCollider>("c" + std::to_string(i), at, real(0.1f, 0.8f), real(0.5f, 4) * big,
                                         static_cast<int>(rng() % 3));
    }
    c->transform().SetRotation(Quaternion::Euler(real(0, 360), real(0, 360), real(0, 360)));
    c->SetIsTrigger(i % 2 == 0);
    all.push_back(c);
  }
  for (int round = 0; round < 60; ++round) {
    // Stir the level between sweeps. Each sweep also aims at the places stirred, where a
    // stale grid would show.
    std::vector<Vector3> stirred;
    for (int k = 0; k < 20; ++k) {
      Collider* c = all[rng() % all.size()];
      stirred.push_back(Middle(*c));
      // A move, or an edit alone (which the transform's watch does not see).
      if (k % 2 == 0) {
        c->transform().SetPosition(c->transform().Position() + Vector3{real(-3, 3), 0, real(-3, 3)});
        continue;
      }
      // One setter at a time, so that none hides another's miss.
      float big = rng() % 10 == 0 ? 20.0f : 1.0f;
      int which = static_cast<int>(rng() % 4);
      if (which == 0) {
        c->SetCenter({real(-1.5f, 1.5f), real(-1.5f, 1.5f), real(-1.5f, 1.5f)});
      } else if (auto* s = dynamic_cast<engine::SphereCollider*>(c)) {
        s->SetRadius(real(0.1f, 1.5f) * big);
      } else if (auto* b = dynamic_cast<engine::BoxCollider*>(c)) {
        b->SetSize(Vector3{real(0.2f, 2), real(0.2f, 2), real(0.2f, 2)} * big);
      } else if (auto* p = dynamic_cast<engine::CapsuleCollider*>(c)) {
        if (which == 1) p->SetRadius(real(0.1f, 0.8f));
        if (which == 2) p->SetHeight(real(0.5f, 4) * big);
        if (which == 3) p->SetDirection((p->Direction() + 1 + static_cast<int>(rng() % 2)) % 3);
      }
      stirred.push_back(Middle(*c));
    }
    // Now and then one goes (the collider alone or its whole object; unseen from the
    // call on, freed at the end of the frame) or is switched off or on again.
    if (round % 2 == 1) {
      size_t i = rng() % all.size();
      Collider* gone = all[i];
      stirred.push_back(Middle(*gone));
      all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
      if (round % 4 == 1) {
        scene().Destroy(*gone);
      } else {
        scene().Destroy(gone->gameObject());
      }
    }
    if (round % 3 == 2) {
      Collider* c = all[rng() % all.size()];
      stirred.push_back(Middle(*c));
      c->SetEnabled(!c->Enabled());
    }
    if (round % 3 == 0) driver.Step();

    auto sweep = [&](Vector3 origin, float radius, Vector3 dir, float length) {
      auto hits = PhysicsWorld::Of(scene()).SphereCastAll(origin, radius, dir, length);
      std::vector<std::pair<float, Collider*>> want;
      for (Collider* c : all) {
        if (!c->IsLive()) continue;
        float t = engine::geometry::SphereCast(origin, radius, dir, length, c->Shape());
        if (t >= 0) want.push_back({t, c});
      }
      std::stable_sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      ASSERT_EQ(hits.size(), want.size()) << "round " << round;
      for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider, want[i].second) << "round " << round << " hit " << i;
        // The query normalises the direction again: a few ulps over long sweeps.
        EXPECT_NEAR(hits[i].distance, want[i].first, 1e-5f * std::max(10.0f, want[i].first));
      }
    };
    sweep({real(-35, 35), real(-5, 10), real(-35, 35)}, real(0, 4),
          Vector3{real(-1, 1), real(-1, 1), real(-1, 1)}.normalized(), real(0, 40));
    for (Vector3 at : stirred) {
      Vector3 dir = Vector3{real(-1, 1), real(-1, 1), real(-1, 1)}.normalized();
      sweep(at - dir * 6, real(0, 1.5f), dir, 12);
    }
  }
}

}  // namespace
