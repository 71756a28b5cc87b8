// The render model's batches kept from frame to frame: after any change they hold what
// grouping from scratch gives, and they list as changed exactly the slots to pack again.
#include "engine/render/batch_tracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/headless/driver.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_batch.h"
#include "engine/render/render_world.h"
#include "engine/render/sprite_renderer.h"

namespace {

using engine::Color;
using engine::Renderer;
using engine::Vector3;
using RendererSet = std::set<const Renderer*>;

// Every call makes a new mesh object with the same three corners. The re-meshed case relies on
// this: it swaps in equal geometry and still expects the log to leave its batch.
std::shared_ptr<engine::Mesh> Triangle() {
  auto m = std::make_shared<engine::Mesh>();
  m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m->SetTriangles({0, 1, 2});
  return m;
}

// Four items, each a log (a mesh) with a ring (a sprite) below it; logs 0 and 1 and
// ring 3 have their own material instances, the others share. One more renderer has no
// mesh yet. Everything is batched and its changes taken.
struct Items {
  // Plain pointers into the scene. The cases that destroy something work out their expected set
  // first, because these pointers must not be followed once the objects are gone.
  struct Item {
    engine::GameObject* root;
    engine::MeshRenderer* log;
    engine::SpriteRenderer* ring;
  };

  Items() {
    for (int i = 0; i < 4; ++i) {
      auto& root = scene.CreateObject("item");
      root.transform().SetPosition({static_cast<float>(i), 0, 0});
      root.AddComponent<engine::MeshFilter>(box);
      auto& log = root.AddComponent<engine::MeshRenderer>(wood);
      // GetMaterial() gives the renderer its own instance, so log 0 becomes black and log 1 gets
      // blue 0.25 while the shared wood keeps its colour.
      if (i < 2) log.GetMaterial().SetColor("_Color", Color(0, 0, 0.25f * static_cast<float>(i)));
      auto& ringObject = scene.CreateObject("ring", &root.transform());
      auto& ring = ringObject.AddComponent<engine::SpriteRenderer>(ringSprite);
      // The shared material has to be set before GetMaterial() below, so that ring 3's own
      // instance comes from ringMaterial and still batches with the other rings.
      ring.SetSharedMaterial(ringMaterial);
      if (i == 3) ring.GetMaterial().SetFloat("_Arc1", 90);
      items.push_back({&root, &log, &ring});
    }
    // Without a mesh filter this renderer belongs to no batch, although it uses the same wood as
    // logs 2 and 3.
    bare = &scene.CreateObject("bare").AddComponent<engine::MeshRenderer>(wood);
    driver.Step();
    // Batches() has to run before the changes are taken. Otherwise the first build would still be
    // listed and would hide what a test changes afterwards.
    world.Batches();
    // The fixture's address stands for the one taking the changes. A test that asks with &s names
    // the same taker.
    world.TakeBatchChanges(this);
  }

  // The batch holding `r`, and the member in its last slot.
  const engine::RenderBatch* BatchOf(const Renderer& r) {
    // A plain search through all batches, which gives null for a renderer that is in none, such as
    // `bare`.
    for (const auto& b : world.Batches())
      for (const Renderer* m : b->renderers)
        if (m == &r) return b.get();
    return nullptr;
  }
  // This is the member that should fill the slot when `r` leaves. In a batch of a, b, c, d,
  // removing a moves d into slot 0, so d must be packed again. The result is null when `r` is
  // itself last or is in no batch, since then nothing moves.
  const Renderer* LastBeside(const Renderer& r) {
    const auto* b = BatchOf(r);
    return b && b->renderers.back() != &r ? b->renderers.back() : nullptr;
  }

  // Turns slot numbers into renderers without taking the changes. A listed slot can lie past the
  // end once a batch has shrunk; it holds no renderer any more, so it is skipped.
  RendererSet Changed() {
    RendererSet out;
    for (const auto& b : world.Batches())
      for (int s : b->changed)
        if (static_cast<size_t>(s) < b->renderers.size()) out.insert(b->renderers[static_cast<size_t>(s)]);
    return out;
  }

  // The batches as grouping the visible renderers from scratch gives them.
  void ExpectSameAsFromScratch() {
    // Batches are matched by key and members compared as sets, because filling freed slots from
    // the end changes the order that a fresh grouping would give. Equal counts plus a match for
    // every kept batch rule out extra ones. A failing ASSERT leaves only this helper, so the
    // calling test carries on.
    const auto& kept = world.Batches();
    std::vector<engine::RenderBatch> fresh = engine::BatchRenderers(world.Renderers());
    ASSERT_EQ(kept.size(), fresh.size());
    for (const auto& b : kept) {
      SCOPED_TRACE(b->id);
      // One flag per slot, so the flags must grow and shrink together with the members.
      EXPECT_EQ(b->changedFlags.size(), b->renderers.size());
      const engine::RenderBatch* match = nullptr;
      for (const auto& f : fresh)
        if (f.key == b->key) match = &f;
      ASSERT_NE(match, nullptr) << "a batch grouping from scratch does not make";
      EXPECT_EQ(RendererSet(b->renderers.begin(), b->renderers.end()),
                RendererSet(match->renderers.begin(), match->renderers.end()));
    }
  }

  // The driver has to be declared first: `scene` is a reference into it, and `world` is fetched
  // from that scene.
  engine::headless::Driver driver;
  engine::Scene& scene = driver.scene();
  engine::RenderWorld& world = scene.Module<engine::RenderWorld>();
  std::shared_ptr<engine::Mesh> box = Triangle();
  std::shared_ptr<engine::Material> wood = std::make_shared<engine::Material>("lit");
  std::shared_ptr<engine::Material> ringMaterial = std::make_shared<engine::Material>("ring");
  std::shared_ptr<const engine::Sprite> ringSprite =
      engine::Sprite::Create({.name = "ring", .texture = std::make_shared<engine::Texture2D>(8, 8)});
  std::vector<Item> items;
  engine::MeshRenderer* bare = nullptr;
};

TEST(BatchTracker, AtRestNothingIsListed) {
  Items s;
  s.ExpectSameAsFromScratch();
  // One batch holds the four logs and one the four rings; `bare` adds none.
  EXPECT_EQ(s.world.Batches().size(), 2u) << "own instances and shared materials of one kind batch together";
  // A frame in which nothing changed must not list any slot either.
  s.driver.Step();
  EXPECT_TRUE(s.Changed().empty());
}

// Each change lists exactly the slots whose instance differs now: the renderers it
// touched and the members moved into slots freed by one that left its batch.
TEST(BatchTracker, EachChangeListsTheSlotsToPackAgain) {
  struct Case {
    std::string name;
    // Returns what must be listed, worked out before the change is made.
    std::function<RendererSet(Items&)> change;
  };
  const Case cases[] = {
      {"an item moved",
       [](Items& s) {
         // The ring is a child of the root, so moving the root moves both renderers.
         s.items[0].root->transform().SetPosition({5, 0, 5});
         return RendererSet{s.items[0].log, s.items[0].ring};
       }},
      {"a ring moved below its item",
       [](Items& s) {
         s.items[1].ring->transform().SetLocalPosition({0, 1, 0});
         return RendererSet{s.items[1].ring};
       }},
      {"an own material recoloured",
       [](Items& s) {
         s.items[0].log->GetMaterial().SetColor("_Color", Color::red());
         return RendererSet{s.items[0].log};
       }},
      {"a shared material recoloured",
       [](Items& s) {
         // Logs 0 and 1 have their own instances and stay as they were. `bare` uses wood too but
         // has no slot to list.
         s.wood->SetColor("_Color", Color::green());
         return RendererSet{s.items[2].log, s.items[3].log};
       }},
      {"a shared material swapped for another of its kind",
       [](Items& s) {
         // The new material is of the same kind, so the ring keeps its batch and no other member
         // moves; only its own slot is listed.
         s.items[2].ring->SetSharedMaterial(std::make_shared<engine::Material>("ring"));
         return RendererSet{s.items[2].ring};
       }},
      {"a shared material made the renderer's own",
       [](Items& s) {
         // The result is dropped on purpose: the call alone replaces the shared material with an
         // own instance.
         s.items[2].ring->GetMaterial();
         return RendererSet{s.items[2].ring};
       }},
      {"a sprite recoloured",
       [](Items& s) {
         s.items[1].ring->SetColor(Color(1, 1, 1, 0.5f));
         return RendererSet{s.items[1].ring};
       }},
      {"re-meshed",
       [](Items& s) {
         // LastBeside() has to be asked before the change, while the log is still in its old
         // batch. The log is expected too, since it takes a slot in another batch.
         RendererSet expect{s.items[0].log, s.LastBeside(*s.items[0].log)};
         s.items[0].root->GetComponent<engine::MeshFilter>()->SetSharedMesh(Triangle());
         return expect;
       }},
      {"another sprite",
       [](Items& s) {
         RendererSet expect{s.items[0].ring, s.LastBeside(*s.items[0].ring)};
         s.items[0].ring->SetSprite(engine::Sprite::Create({.name = "other"}));
         return expect;
       }},
      {"a texture on its own material",
       [](Items& s) {
         RendererSet expect{s.items[0].log, s.LastBeside(*s.items[0].log)};
         // Unlike a colour, a texture decides which batch the log belongs to, so here it leaves
         // and its old slot is refilled.
         s.items[0].log->GetMaterial().SetTexture("_MainTex", std::make_shared<engine::Texture2D>(2, 2));
         return expect;
       }},
      {"another sorting order",
       [](Items& s) {
         RendererSet expect{s.items[1].ring, s.LastBeside(*s.items[1].ring)};
         s.items[1].ring->SetSortingOrder(2);
         return expect;
       }},
      {"disabled",
       [](Items& s) {
         RendererSet expect{s.LastBeside(*s.items[0].ring)};
         // The disabled ring has no slot left, so only the member that took its place is expected.
         s.items[0].ring->SetEnabled(false);
         return expect;
       }},
      {"its object switched off",
       [](Items& s) {
         RendererSet expect{s.LastBeside(*s.items[0].log), s.LastBeside(*s.items[0].ring)};
         // Switching off the root also hides the ring below it, so one slot is freed in each of
         // the two batches.
         s.items[0].root->SetActive(false);
         return expect;
       }},
      {"destroyed",
       [](Items& s) {
         RendererSet expect{s.LastBeside(*s.items[2].log), s.LastBeside(*s.items[2].ring)};
         s.scene.Destroy(*s.items[2].root);
         s.driver.Step();
         return expect;
       }},
      {"the last member leaving",
       [](Items& s) {
         // Nothing moves when the last slot empties, so nothing is expected. The const_cast is
         // allowed because the renderers were created as non-const objects.
         const Renderer* last = s.BatchOf(*s.items[0].ring)->renderers.back();
         const_cast<Renderer*>(last)->SetEnabled(false);
         return RendererSet{};
       }},
      {"its mesh filter destroyed",
       [](Items& s) {
         RendererSet expect{s.LastBeside(*s.items[3].log)};
         // The renderer itself survives but has no mesh to draw, so it must leave its batch like a
         // disabled one.
         s.scene.Destroy(*s.items[3].root->GetComponent<engine::MeshFilter>());
         s.driver.Step();
         return expect;
       }},
      {"a mesh filter put beside a renderer that had none",
       [](Items& s) {
         s.bare->gameObject().AddComponent<engine::MeshFilter>(s.box);
         return RendererSet{s.bare};
       }},
      {"changed, then disabled before the frame",
       [](Items& s) {
         RendererSet expect{s.LastBeside(*s.items[1].log)};
         // The recolouring marks the log's slot, but the log is gone by the time the batches are
         // brought up to date. Only the member moved into that slot may be listed.
         s.items[1].log->GetMaterial().SetColor("_Color", Color::red());
         s.items[1].log->SetEnabled(false);
         return expect;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own scene, so no change carries over into the next one.
    Items s;
    RendererSet expect = c.change(s);
    // LastBeside() gives null where nothing moves, and Changed() never holds null.
    expect.erase(nullptr);
    s.ExpectSameAsFromScratch();
    EXPECT_EQ(s.Changed(), expect);
  }
}

TEST(BatchTracker, AReEnabledRendererRejoins) {
  Items s;
  s.items[0].log->SetEnabled(false);
  s.items[0].ring->gameObject().SetActive(false);
  // The leaving is batched and taken by itself. Otherwise the two renderers would never be seen to
  // leave, and the list could not show that rejoining marks them.
  s.world.Batches();
  s.world.TakeBatchChanges(&s);
  s.items[0].log->SetEnabled(true);
  s.items[0].ring->gameObject().SetActive(true);
  s.ExpectSameAsFromScratch();
  EXPECT_EQ(s.Changed(), (RendererSet{s.items[0].log, s.items[0].ring}));
}

// A shared material that its renderers dropped is not looked at once it is freed (the
// sanitizers would see it), and one written after a renderer took it is still watched.
TEST(BatchTracker, SharedMaterialsAreWatchedWhileShown) {
  Items s;
  auto passing = std::make_shared<engine::Material>("lit");
  s.items[2].log->SetSharedMaterial(passing);
  // Batching here makes the tracker see log 2 with `passing`, so there is something to stop
  // watching afterwards.
  s.world.Batches();
  s.world.TakeBatchChanges(&s);
  s.items[2].log->SetSharedMaterial(s.wood);
  // This comes before the next Batches(), so the tracker meets the change when the old material
  // may already be gone.
  passing.reset();
  s.wood->SetColor("_Color", Color::blue());
  s.ExpectSameAsFromScratch();
  EXPECT_EQ(s.Changed(), (RendererSet{s.items[2].log, s.items[3].log}));
}

// Whoever packs must have taken every change since it last packed.
TEST(BatchTracker, ABackendKnowsWhetherItTookTheLastChanges) {
  Items s;
  // Only the address of this variable matters, as a second taker; its value is not read.
  int other = 0;
  EXPECT_TRUE(s.world.BatchChangesLastTakenBy(&s));
  s.world.TakeBatchChanges(&other);
  EXPECT_FALSE(s.world.BatchChangesLastTakenBy(&s));
  EXPECT_TRUE(s.world.BatchChangesLastTakenBy(&other));
}

}  // namespace
