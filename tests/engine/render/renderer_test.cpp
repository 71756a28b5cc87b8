/*
 * Checks which material a renderer draws with and how the render world lists and batches
 * renderers. Each test builds a scene on the headless driver, and starting the scene puts its
 * active, enabled renderers on the world's list, which BatchRenderers then groups. GetMaterial
 * gives a renderer a material of its own, so the material tests compare addresses and properties
 * to see which one is drawn. Enabling and activating change the list at once, while a destroyed
 * object stays on it until the driver steps.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/headless/driver.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_batch.h"
#include "engine/render/render_world.h"
#include "engine/render/sprite_renderer.h"

namespace {

using engine::Color;
using engine::Material;

// A scene with one shared ring material and a sprite renderer using it.
struct RingScene {
  RingScene() {
    shared->SetColor("_Color", Color::white());
    auto& o = driver.scene().CreateObject("ring");
    ring = &o.AddComponent<engine::SpriteRenderer>();
    ring->SetSharedMaterial(shared);
    driver.scene().Start();
  }
  // Declared first and so destroyed last: `ring` points to a component owned by this driver's
  // scene.
  engine::headless::Driver driver;
  std::shared_ptr<Material> shared = std::make_shared<Material>("ring");
  engine::SpriteRenderer* ring;
};

TEST(Renderer, FirstWriteMakesAnInstanceAndLeavesTheSharedMaterial) {
  RingScene s;
  EXPECT_FALSE(s.ring->HasOwnMaterial());
  EXPECT_EQ(s.ring->DrawnMaterial(), s.shared.get());

  // The reference is already the instance, not the shared material, so both writes below stay out
  // of `shared`.
  Material& own = s.ring->GetMaterial();
  own.SetFloat("_Arc1", 180);
  own.SetColor("_Color", Color::green());
  EXPECT_TRUE(s.ring->HasOwnMaterial());
  EXPECT_NE(&own, s.shared.get());
  EXPECT_EQ(&s.ring->GetMaterial(), &own) << "one instance per renderer";
  EXPECT_EQ(s.ring->DrawnMaterial(), &own);
  EXPECT_EQ(s.shared->GetColor("_Color"), Color::white());
  EXPECT_FALSE(s.shared->HasProperty("_Arc1"));
  EXPECT_EQ(s.driver.scene().Module<engine::RenderWorld>().Stats().materialInstances, 1);

  // Assigning a shared material drops the instance and what was written to it, even when it is the
  // same material as before. `own` is not used after this line.
  s.ring->SetSharedMaterial(s.shared);
  EXPECT_FALSE(s.ring->HasOwnMaterial());
  EXPECT_EQ(s.ring->DrawnMaterial(), s.shared.get());
}

TEST(Renderer, CopyMakesItsOwnInstanceOnItsOwnFirstWrite) {
  RingScene s;
  s.ring->GetMaterial().SetFloat("_Arc1", 180);
  // Kept as a plain pointer for comparing addresses: the original holds this instance for the
  // whole test.
  const Material* originalOwn = s.ring->DrawnMaterial();

  auto& copyObject = s.driver.scene().Instantiate(s.ring->gameObject());
  auto* copy = copyObject.GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->DrawnMaterial(), originalOwn) << "the copy shows what the original showed";
  // The copy draws the original's instance without owning it, so its own first GetMaterial has to
  // clone instead of writing through to the original.
  EXPECT_FALSE(copy->HasOwnMaterial());

  copy->GetMaterial().SetFloat("_Angle", 180);
  EXPECT_NE(copy->DrawnMaterial(), originalOwn);
  // The shared material never had _Arc1, so the 180 can come only from cloning the original's
  // instance.
  EXPECT_FLOAT_EQ(copy->GetMaterial().GetFloat("_Arc1"), 180) << "started from the original's instance";
  EXPECT_FALSE(originalOwn->HasProperty("_Angle"));
  EXPECT_FALSE(s.shared->HasProperty("_Arc1"));
}

TEST(Renderer, WithoutAMaterialTheInstanceUsesItsDefaultShader) {
  engine::headless::Driver d;
  auto& o = d.scene().CreateObject("item");
  auto& sprite = o.AddComponent<engine::SpriteRenderer>();
  auto& mesh = d.scene().CreateObject("rock").AddComponent<engine::MeshRenderer>();
  d.scene().Start();
  // No material was assigned to either renderer, so GetMaterial has to create one from the default
  // of the renderer's type.
  EXPECT_EQ(sprite.GetMaterial().ShaderName(), "sprite");
  EXPECT_EQ(mesh.GetMaterial().ShaderName(), "lit");
}

TEST(RenderWorld, ListsRenderersWhileEnabledOnActiveObjects) {
  engine::headless::Driver d;
  auto& world = d.scene().Module<engine::RenderWorld>();
  auto& parent = d.scene().CreateObject("level");
  auto& a = d.scene().CreateObject("a", &parent.transform()).AddComponent<engine::MeshRenderer>();
  auto& b = d.scene().CreateObject("b", &parent.transform()).AddComponent<engine::MeshRenderer>();
  // Fetches the list anew on each call and compares addresses, so it never dereferences the
  // entries.
  auto listed = [&](const engine::Renderer& r) {
    const auto& list = world.Renderers();
    return std::find(list.begin(), list.end(), &r) != list.end();
  };
  EXPECT_EQ(world.Renderers().size(), 0u) << "nothing before the scene starts";
  d.scene().Start();
  EXPECT_TRUE(listed(a) && listed(b));

  a.SetEnabled(false);
  EXPECT_FALSE(listed(a));
  EXPECT_TRUE(listed(b));
  parent.SetActive(false);
  EXPECT_EQ(world.Renderers().size(), 0u);
  // Being listed needs both the component's flag and an active object. The flag set here is
  // remembered and takes effect when the parent is active again.
  a.SetEnabled(true);
  EXPECT_FALSE(listed(a)) << "enabled on an inactive object";
  parent.SetActive(true);
  EXPECT_TRUE(listed(a) && listed(b));

  d.scene().Destroy(a.gameObject());
  EXPECT_TRUE(listed(a)) << "until the end of the frame";
  d.Step();
  // `a` may no longer exist after the step, so the checks use the count and the address of `b`.
  ASSERT_EQ(world.Renderers().size(), 1u);
  EXPECT_EQ(world.Renderers()[0], &b);
}

// Thousands of items, each with its own material instance, in a handful of batches.
TEST(RenderWorld, ItemsWithTheirOwnInstancesBatchByMeshAndKind) {
  engine::headless::Driver d;
  auto crate = std::make_shared<engine::Mesh>();
  crate->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  crate->SetTriangles({0, 1, 2});
  auto woodTexture = std::make_shared<engine::Texture2D>(4, 4);
  auto ringSprite = engine::Sprite::Create({.name = "ring", .texture = std::make_shared<engine::Texture2D>(8, 8)});
  auto wood = std::make_shared<Material>("lit");
  wood->SetTexture("_MainTex", woodTexture);
  auto ring = std::make_shared<Material>("ring");

  const int items = 2000;
  for (int i = 0; i < items; ++i) {
    auto& item = d.scene().CreateObject("item");
    item.transform().SetPosition({static_cast<float>(i), 0, 0});
    item.AddComponent<engine::MeshFilter>(crate);
    // GetMaterial makes one instance per item, and the blue value differs each time: item 1000
    // gets 0.5. Different colours must not split the batch.
    item.AddComponent<engine::MeshRenderer>(wood).GetMaterial().SetColor("_Color", Color(0, 0, i / 2000.0f));
    auto& outline = d.scene().CreateObject("outline", &item.transform()).AddComponent<engine::SpriteRenderer>(ringSprite);
    outline.SetSharedMaterial(ring);
    outline.GetMaterial().SetFloat("_Angle", static_cast<float>(i % 360));
  }
  // One item drawn with another texture, and one sprite above the others.
  auto& odd = d.scene().CreateObject("odd");
  // Same mesh and shader as the crates, but another texture, which is part of what separates
  // batches.
  odd.AddComponent<engine::MeshFilter>(crate);
  odd.AddComponent<engine::MeshRenderer>(wood).GetMaterial().SetTexture("_MainTex",
                                                                         std::make_shared<engine::Texture2D>(4, 4));
  auto& top = d.scene().CreateObject("top").AddComponent<engine::SpriteRenderer>(ringSprite);
  // Never calls GetMaterial, so it draws the shared ring material itself and adds no instance to
  // the count. Its sorting order keeps it out of the outlines' batch.
  top.SetSharedMaterial(ring);
  top.SetSortingOrder(5);
  d.scene().Start();

  auto& world = d.scene().Module<engine::RenderWorld>();
  std::vector<engine::RenderBatch> batches = engine::BatchRenderers(world.Renderers());
  // The four are the crates, their outlines, the odd crate and the top sprite.
  ASSERT_EQ(batches.size(), 4u);
  size_t inBatches = 0;
  for (const auto& b : batches) inBatches += b.renderers.size();
  EXPECT_EQ(inBatches, world.Renderers().size());
  EXPECT_EQ(batches[0].renderers.size(), static_cast<size_t>(items));
  EXPECT_EQ(batches[1].renderers.size(), static_cast<size_t>(items));
  EXPECT_EQ(batches[1].key.mesh, ringSprite->QuadMesh().get());

  engine::RenderStats stats = world.Stats();
  // With 2000 items that is 4000 renderers plus `odd` and `top`, 4002 in all. Instances come to
  // 4001, because `top` has none.
  EXPECT_EQ(stats.renderers, 2 * items + 2);
  EXPECT_EQ(stats.batches, 4);
  EXPECT_EQ(stats.materialInstances, 2 * items + 1);
}

}  // namespace
