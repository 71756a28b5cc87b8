// Instances grouped as the render model's BatchRenderers groups them, each with its own
// matrix and material values.
#include "engine/render/gl/instance_batcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/headless/driver.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_batch.h"
#include "engine/render/render_world.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"

namespace {

using engine::Color;
using engine::Vector3;

// Fills a headless scene with mesh items and sprite rings, steps it once, hands the scene's
// renderer list to the batcher and reads back the runs, their packed floats and the ids of unknown
// shaders. The fixture's kinds table is given to the batcher and also indexed by each run's kind,
// so strides and offsets come from the same entries. One test takes BatchRenderers as the
// reference for the grouping; the last needs no scene and packs single materials into slots.
std::shared_ptr<engine::Mesh> Triangle() {
  auto m = std::make_shared<engine::Mesh>();
  m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m->SetTriangles({0, 1, 2});
  return m;
}

class InstanceBatcherTest : public ::testing::Test {
 protected:
  engine::MeshRenderer& Item(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                             Vector3 at, int order = 0) {
    engine::GameObject& o = scene.CreateObject("item");
    o.transform().SetPosition(at);
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    auto& r = o.AddComponent<engine::MeshRenderer>(std::move(material));
    r.SetSortingOrder(order);
    return r;
  }
  // The shared material goes on before GetMaterial is used, so arc, angle and colour are set on
  // top of it and for this ring alone. `color` is the material's value and `tint` the sprite's;
  // the packed colour is their product.
  engine::SpriteRenderer& Ring(Vector3 at, float arc, float angle, Color color, Color tint) {
    engine::GameObject& o = scene.CreateObject("ring");
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<engine::SpriteRenderer>(ringSprite);
    r.SetSharedMaterial(ring);
    r.SetColor(tint);
    r.GetMaterial().SetFloat("_Arc1", arc);
    r.GetMaterial().SetFloat("_Angle", angle);
    r.GetMaterial().SetColor("_Color", color);
    return r;
  }
  const std::vector<engine::Renderer*>& Renderers() { return scene.Module<engine::RenderWorld>().Renderers(); }

  engine::headless::Driver driver;
  engine::Scene& scene = driver.scene();
  std::vector<engine::gl::MaterialKind> kinds = engine::gl::BuiltInKinds();
  // Members are built in the order they are declared: the driver before the scene taken from it,
  // and the kinds before the batcher that is given them.
  engine::gl::InstanceBatcher batcher{kinds};
  std::shared_ptr<engine::Material> ring = std::make_shared<engine::Material>("ring");
  std::shared_ptr<const engine::Sprite> ringSprite =
      engine::Sprite::Create({"ring", nullptr, {0, 0, 100, 100}, {0.5f, 0.5f}, 100, {}});
};

TEST_F(InstanceBatcherTest, GroupsLikeTheRenderModel) {
  auto a = Triangle(), b = Triangle();
  auto lit = std::make_shared<engine::Material>("lit");
  auto textured = std::make_shared<engine::Material>("lit");
  textured->SetTexture("_MainTex", std::make_shared<engine::Texture2D>(2, 2));
  // Created in turn, so the members of a group are not neighbours in creation order and have to be
  // gathered: 15 renderers here, 18 with the three below.
  for (int i = 0; i < 5; ++i) {
    Item(a, lit, {static_cast<float>(i), 0, 0});
    Ring({static_cast<float>(i), 0, 0}, 0, 0, Color::red(), Color::white());
    Item(b, lit, {0, static_cast<float>(i), 0}).GetMaterial().SetColor("_Color", Color::blue());
  }
  // Three items that each differ from the loop's first item in one way besides position: the
  // texture, the sorting order, the shader.
  Item(a, textured, {});
  Item(a, lit, {}, 3);
  Item(a, std::make_shared<engine::Material>("unlit"), {});
  driver.Step();

  batcher.Build(Renderers());
  std::vector<engine::RenderBatch> expected = engine::BatchRenderers(Renderers());
  // The loop indexes the runs by the positions of the expected batches, so a different count has
  // to end the test here.
  ASSERT_EQ(batcher.Runs().size(), expected.size());
  size_t offset = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& run = batcher.Runs()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(run.mesh, expected[i].mesh);
    EXPECT_EQ(run.shaderId, expected[i].shaderId);
    EXPECT_EQ(run.sortingOrder, expected[i].sortingOrder);
    EXPECT_EQ(run.first, expected[i].renderers.front());
    EXPECT_EQ(run.count, static_cast<int>(expected[i].renderers.size()));
    EXPECT_EQ(run.offset, offset);
    // Offsets count floats, not instances or bytes, and the runs lie end to end: five lit items of
    // 20 floats would move the next run on by 100.
    offset += static_cast<size_t>(run.count * engine::gl::InstanceBatcher::FloatsPerInstance(kinds[run.kind]));
  }
  EXPECT_EQ(batcher.TotalFloats(), offset);
  EXPECT_TRUE(batcher.UnknownShaders().empty());
}

TEST_F(InstanceBatcherTest, EachInstanceCarriesItsMatrixAndValues) {
  auto mesh = Triangle();
  auto lit = std::make_shared<engine::Material>("lit");
  Item(mesh, lit, {1, 2, 3});
  Item(mesh, lit, {4, 5, 6}).GetMaterial().SetColor("_Color", Color(0.5f, 0.25f, 1, 0.5f));
  Ring({7, 8, 9}, 240, 120, Color(1, 0.5f, 0, 1), Color(0.5f, 1, 1, 0.5f));
  driver.Step();
  batcher.Build(Renderers());
  ASSERT_EQ(batcher.Runs().size(), 2u);

  const float* items = batcher.RunData(0);
  const int litFloats = engine::gl::InstanceBatcher::FloatsPerInstance(kinds[batcher.Runs()[0].kind]);
  // 16 floats of matrix and 4 of colour. The literal indices below count on this stride: the
  // second item's colour starts at 20 + 16 = 36.
  ASSERT_EQ(litFloats, 20);
  EXPECT_EQ(Vector3(items[12], items[13], items[14]), Vector3(1, 2, 3));  // the translation column
  EXPECT_EQ(Vector3(items[litFloats + 12], items[litFloats + 13], items[litFloats + 14]), Vector3(4, 5, 6));
  // The shared material never set "_Color": white. The instance's own colour follows it.
  EXPECT_EQ(engine::Vector4(items[16], items[17], items[18], items[19]), engine::Vector4(1, 1, 1, 1));
  EXPECT_EQ(engine::Vector4(items[36], items[37], items[38], items[39]), engine::Vector4(0.5f, 0.25f, 1, 0.5f));
  // The flag belongs to the whole run, which here holds one item with alpha 1 and one with alpha
  // 0.5.
  EXPECT_TRUE(batcher.Runs()[0].translucent);

  const float* rings = batcher.RunData(1);
  // Colour times the sprite's colour; then the arc and the angle.
  EXPECT_EQ(engine::Vector4(rings[16], rings[17], rings[18], rings[19]), engine::Vector4(0.5f, 0.5f, 0, 0.5f));
  EXPECT_EQ(rings[20], 240);
  EXPECT_EQ(rings[21], 120);
}

TEST_F(InstanceBatcherTest, AnUnknownShaderIsDrawnAsLitAndReported) {
  Item(Triangle(), std::make_shared<engine::Material>("holographic"), {});
  driver.Step();
  batcher.Build(Renderers());
  ASSERT_EQ(batcher.Runs().size(), 1u);
  // The fallback is the table's first entry, so lit has to stay at index 0 of the built-in kinds.
  EXPECT_EQ(batcher.Runs()[0].kind, 0);
  EXPECT_EQ(kinds[0].shader, std::string_view("lit"));
  ASSERT_EQ(batcher.UnknownShaders().size(), 1u);
  EXPECT_EQ(batcher.UnknownShaders()[0], engine::Shader::PropertyToID("holographic"));
}

TEST(MaterialKinds, UnsetValuesFallBackAndNamesMapToSlots) {
  auto kinds = engine::gl::BuiltInKinds();
  // Returns a reference into `kinds`; for a missing name it records a failure and falls back to
  // the first entry, so the caller still has something to pack.
  auto find = [&](std::string_view name) -> const engine::gl::MaterialKind& {
    for (const auto& k : kinds)
      if (k.shader == name) return k;
    ADD_FAILURE() << name;
    return kinds[0];
  };
  engine::Vector4 out[3];
  engine::Material territory("territory");
  territory.SetFloat("_ForegroundCutoff", 0.45f);
  territory.SetColor("_BackgroundColor", Color(0, 0, 1, 0.9f));
  find("territory").Pack(&territory, out);
  EXPECT_EQ(out[0], engine::Vector4(1, 1, 1, 0.5f));  // no foreground colour set
  EXPECT_EQ(out[1], engine::Vector4(0, 0, 1, 0.9f));
  EXPECT_EQ(out[2], engine::Vector4(0, 0.45f, 0, 0));

  engine::Material water("water");
  water.SetColor("_Color1", Color::blue());
  water.SetColor("_Color2", Color::green());
  water.SetFloat("_Color1", 7);  // a float of the same name is another property
  find("water").Pack(&water, out);
  EXPECT_EQ(out[0], engine::Vector4(0, 0, 1, 1));
  EXPECT_EQ(out[1], engine::Vector4(0, 1, 0, 1));
}

}  // namespace
