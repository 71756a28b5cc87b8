// Instances grouped as the render model's BatchRenderers groups them, each with its own
// matrix and material values.
#include "engine/render/gl/internal/instance_batcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <string>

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

// Each call makes a new mesh, and batches are keyed by the mesh's address, so two calls give two
// batches although their vertices are equal. Items meant to share a batch must be given the same
// result.
std::shared_ptr<engine::Mesh> Triangle() {
  auto m = std::make_shared<engine::Mesh>();
  m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m->SetTriangles({0, 1, 2});
  return m;
}

// A headless scene and a batcher packing its renderers.
struct Packing {
  // Returns the renderer so that a caller can go on to GetMaterial() and give this one item its
  // own values.
  engine::MeshRenderer& Item(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                             Vector3 at, int order = 0) {
    engine::GameObject& o = scene.CreateObject("item");
    o.transform().SetPosition(at);
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    auto& r = o.AddComponent<engine::MeshRenderer>(std::move(material));
    r.SetSortingOrder(order);
    return r;
  }
  // All rings use one sprite and one shared material, so they fall into one batch. The position is
  // in world space even under a parent: a ring put where its log stands has no offset from it, and
  // so lands exactly where the log is later moved.
  engine::SpriteRenderer& Ring(Vector3 at, float arc, float angle, Color color, Color tint,
                               engine::Transform* parent = nullptr) {
    engine::GameObject& o = scene.CreateObject("ring", parent);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<engine::SpriteRenderer>(ringSprite);
    r.SetSharedMaterial(ring);
    r.SetColor(tint);
    // These values go to the renderer's own material, while the tint above belongs to the sprite
    // renderer. The batcher multiplies the two colours into one when it packs.
    r.GetMaterial().SetFloat("_Arc1", arc);
    r.GetMaterial().SetFloat("_Angle", angle);
    r.GetMaterial().SetColor("_Color", color);
    return r;
  }
  engine::RenderWorld& World() { return scene.Module<engine::RenderWorld>(); }
  // run.kind indexes the same table the batcher was built with. Two lit instances of 20 floats
  // each give 40.
  size_t Floats(const engine::gl::InstanceRun& run) const {
    return static_cast<size_t>(run.count * engine::gl::InstanceBatcher::FloatsPerInstance(kinds[run.kind]));
  }
  // Copies the floats out, so that the runs of two batchers can be compared by value.
  std::vector<float> Data(const engine::gl::InstanceBatcher& b, size_t run) const {
    return {b.RunData(run), b.RunData(run) + Floats(b.Runs()[run])};
  }
  // The batches packed are those grouping from scratch makes, and what the batcher kept
  // and packed again equals what packing everything afresh gives.
  void ExpectSameAsPackedAfresh() {
    // Multisets, because the order of batches does not matter here and two batches may share all
    // four fields when only their textures differ. A plain set would merge those and hide a
    // missing one.
    std::multiset<std::tuple<const engine::Mesh*, int, int, int>> runs, grouped;
    for (const auto& run : batcher.Runs()) runs.insert({run.mesh, run.shaderId, run.sortingOrder, run.count});
    for (const auto& b : engine::BatchRenderers(World().Renderers()))
      grouped.insert({b.key.mesh, b.key.shaderId, b.key.sortingOrder, static_cast<int>(b.renderers.size())});
    EXPECT_EQ(runs, grouped);
    // A new batcher has nothing kept from before, so its Build packs every renderer. That Build
    // also takes the world's changes, so a test should read the first batcher's results before it
    // changes the scene further.
    engine::gl::InstanceBatcher fresh{kinds};
    fresh.Build(World());
    // The loop below indexes both lists by the same number, so a difference in size has to end the
    // check here.
    ASSERT_EQ(batcher.Runs().size(), fresh.Runs().size());
    for (size_t i = 0; i < fresh.Runs().size(); ++i) {
      const auto& run = batcher.Runs()[i];
      const auto& want = fresh.Runs()[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(run.batchId, want.batchId);
      EXPECT_EQ(run.count, want.count);
      EXPECT_EQ(run.first, want.first);
      EXPECT_EQ(run.texture, want.texture);
      EXPECT_EQ(run.translucent, want.translucent);
      EXPECT_EQ(Data(batcher, i), Data(fresh, i));
    }
  }

  // Four logs ("log0".."log3", in slots 0..3; 0 and 3 with their own colours, 3
  // see-through) with a ring on each, packed once.
  void PackFourItems() {
    for (int i = 0; i < 4; ++i) {
      auto& log = Item(mesh, wood, {static_cast<float>(i), 0, 0});
      log.gameObject().SetName("log" + std::to_string(i));
      // Logs 1 and 2 keep the colour of the shared wood, so the cases can change either a shared
      // or an own value. Log 3, with alpha 0.5, is the only see-through one.
      if (i == 0 || i == 3) log.GetMaterial().SetColor("_Color", Color(1, 0.5f, 0, i == 3 ? 0.5f : 1));
      Ring({static_cast<float>(i), 0, 0}, 0, 0, Color::red(), Color::white(), &log.transform());
    }
    driver.Step();
    // This first Build packs all eight renderers. What PackedInstances() reports after the next
    // Build is then due to the test's own change.
    batcher.Build(World());
  }

  // The order of these members matters: scene refers into driver, and batcher is built from kinds,
  // so each must come after what it uses.
  engine::headless::Driver driver;
  engine::Scene& scene = driver.scene();
  std::vector<engine::gl::MaterialKind> kinds = engine::gl::BuiltInKinds();
  engine::gl::InstanceBatcher batcher{kinds};
  std::shared_ptr<engine::Mesh> mesh = Triangle();
  std::shared_ptr<engine::Material> wood = std::make_shared<engine::Material>("lit");
  std::shared_ptr<engine::Material> ring = std::make_shared<engine::Material>("ring");
  // A rectangle of 100 pixels at 100 pixels per unit, with its pivot in the middle, makes a quad
  // of 1 × 1 unit centred on the object.
  std::shared_ptr<const engine::Sprite> ringSprite =
      engine::Sprite::Create({"ring", nullptr, {0, 0, 100, 100}, {0.5f, 0.5f}, 100, {}});
};

// Tests reach the members of Packing directly through this fixture. Packing stays a plain struct
// so that a test can also make a new one for each of its cases.
class InstanceBatcherTest : public ::testing::Test, public Packing {};

TEST_F(InstanceBatcherTest, GroupsLikeTheRenderModel) {
  auto a = Triangle(), b = Triangle();
  auto lit = std::make_shared<engine::Material>("lit");
  auto textured = std::make_shared<engine::Material>("lit");
  textured->SetTexture("_MainTex", std::make_shared<engine::Texture2D>(2, 2));
  for (int i = 0; i < 5; ++i) {
    Item(a, lit, {static_cast<float>(i), 0, 0});
    Ring({static_cast<float>(i), 0, 0}, 0, 0, Color::red(), Color::white());
    // The blue is a value of the instance and not part of the batch key, so these five still form
    // one batch.
    Item(b, lit, {0, static_cast<float>(i), 0}).GetMaterial().SetColor("_Color", Color::blue());
  }
  // Each of the next three differs from the first group in one part of the key: the texture, the
  // sorting order or the shader. Each therefore becomes a batch of one.
  Item(a, textured, {});
  Item(a, lit, {}, 3);
  Item(a, std::make_shared<engine::Material>("unlit"), {});
  driver.Step();

  batcher.Build(World());
  const auto& batches = World().Batches();
  // Three groups of five (mesh a, the rings, mesh b) and three single items: 6 runs for 18
  // renderers.
  ASSERT_EQ(batcher.Runs().size(), 6u);
  ASSERT_EQ(batches.size(), 6u);
  EXPECT_EQ(engine::BatchRenderers(World().Renderers()).size(), 6u);
  for (size_t i = 0; i < batches.size(); ++i) {
    const auto& run = batcher.Runs()[i];
    const engine::RenderBatch& batch = *batches[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(run.batchId, batch.id);
    EXPECT_EQ(run.mesh, batch.key.mesh);
    EXPECT_EQ(run.shaderId, batch.key.shaderId);
    EXPECT_EQ(run.sortingOrder, batch.key.sortingOrder);
    EXPECT_EQ(run.first, batch.renderers.front());
    EXPECT_EQ(run.count, static_cast<int>(batch.renderers.size()));
    // On a first Build the whole run is packed as one range, whose end is one past the last slot.
    EXPECT_EQ(batcher.PackedRanges(i), (std::vector<engine::gl::SlotRange>{{0, run.count}}));
  }
  EXPECT_EQ(batcher.PackedInstances(), World().Renderers().size());
  EXPECT_TRUE(batcher.UnknownShaders().empty());
}

TEST_F(InstanceBatcherTest, EachInstanceCarriesItsMatrixAndValues) {
  auto mesh = Triangle();
  auto lit = std::make_shared<engine::Material>("lit");
  Item(mesh, lit, {1, 2, 3});
  Item(mesh, lit, {4, 5, 6}).GetMaterial().SetColor("_Color", Color(0.5f, 0.25f, 1, 0.5f));
  Ring({7, 8, 9}, 240, 120, Color(1, 0.5f, 0, 1), Color(0.5f, 1, 1, 0.5f));
  driver.Step();
  batcher.Build(World());
  ASSERT_EQ(batcher.Runs().size(), 2u);

  const float* items = batcher.RunData(0);
  const int litFloats = engine::gl::InstanceBatcher::FloatsPerInstance(kinds[batcher.Runs()[0].kind]);
  // 16 floats of matrix followed by 4 of colour.
  ASSERT_EQ(litFloats, 20);
  EXPECT_EQ(Vector3(items[12], items[13], items[14]), Vector3(1, 2, 3));  // the translation column
  // The second instance starts at float 20, so its translation is at 32 to 34 and its colour at 36
  // to 39.
  EXPECT_EQ(Vector3(items[litFloats + 12], items[litFloats + 13], items[litFloats + 14]), Vector3(4, 5, 6));
  // The shared material never set "_Color": white. The instance's own colour follows it.
  EXPECT_EQ(engine::Vector4(items[16], items[17], items[18], items[19]), engine::Vector4(1, 1, 1, 1));
  EXPECT_EQ(engine::Vector4(items[36], items[37], items[38], items[39]), engine::Vector4(0.5f, 0.25f, 1, 0.5f));
  // One instance with alpha below 1 makes the whole run translucent, although the first item is
  // opaque.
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
  batcher.Build(World());
  ASSERT_EQ(batcher.Runs().size(), 1u);
  EXPECT_EQ(batcher.Runs()[0].kind, 0);
  // The fallback is the table's first entry, so "lit" has to stay first in BuiltInKinds().
  EXPECT_EQ(kinds[0].shader, std::string_view("lit"));
  ASSERT_EQ(batcher.UnknownShaders().size(), 1u);
  // The report holds the id of the shader's name, not the text.
  EXPECT_EQ(batcher.UnknownShaders()[0], engine::Shader::PropertyToID("holographic"));
}

// Resting items cost nothing; a moved one has its own slots packed and nothing else.
TEST_F(InstanceBatcherTest, OnlyWhatChangedIsPackedAgain) {
  auto mesh = Triangle();
  auto lit = std::make_shared<engine::Material>("lit");
  std::vector<engine::MeshRenderer*> logs;
  for (int i = 0; i < 50; ++i) {
    logs.push_back(&Item(mesh, lit, {static_cast<float>(i), 0, 0}));
    Ring({static_cast<float>(i), 0, 0}, 0, 0, Color::red(), Color::white(), &logs.back()->transform());
  }
  driver.Step();
  batcher.Build(World());
  // 50 logs and 50 rings, all new to the batcher.
  EXPECT_EQ(batcher.PackedInstances(), 100u);
  driver.Step();
  batcher.Build(World());
  EXPECT_EQ(batcher.PackedInstances(), 0u);

  // The ring is a child of the log, so its world matrix changes too although nothing touches the
  // ring itself. It sits in another run, which is why each run shows one changed slot.
  logs[20]->transform().SetPosition({0, 3, 0});
  driver.Step();
  batcher.Build(World());
  EXPECT_EQ(batcher.PackedInstances(), 2u) << "the log and the ring on it";
  for (size_t i = 0; i < batcher.Runs().size(); ++i) {
    const auto& ranges = batcher.PackedRanges(i);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].end - ranges[0].begin, 1);
    // Both runs hold 50 instances, so a run's floats divided by 50 give the size of one: 1000 / 50
    // = 20 for the logs. The 50 must follow the loop count above.
    const float* at = batcher.RunData(i) + static_cast<size_t>(ranges[0].begin) *
                                               static_cast<size_t>(Floats(batcher.Runs()[i]) / 50);
    EXPECT_EQ(Vector3(at[12], at[13], at[14]), Vector3(0, 3, 0));
  }
  ExpectSameAsPackedAfresh();
}

// A second batcher that took the world's changes leaves the first one to pack all again.
TEST_F(InstanceBatcherTest, ChangesTakenByAnotherBatcherAreNotLost) {
  PackFourItems();
  scene.Find("log2")->transform().SetPosition({7, 7, 7});
  // This Build uses up the record of log2's move. If the first batcher relied on that record
  // alone, it would keep log2 and its ring at their old place.
  engine::gl::InstanceBatcher other{kinds};
  other.Build(World());
  batcher.Build(World());
  ExpectSameAsPackedAfresh();
}

// Every change shows in the next frame's packed data.
TEST_F(InstanceBatcherTest, AChangeShowsInTheNextFramesInstances) {
  struct Case {
    const char* name;
    // Runs after the first pack and before the next frame.
    std::function<void(Packing&)> change;
  };
  // Each case starts from four logs (two with their own colour) and four rings on them.
  const Case cases[] = {
      {"moved", [](Packing& t) { t.scene.Find("log1")->transform().SetPosition({9, 9, 9}); }},
      {"recoloured, own material",
       [](Packing& t) {
         t.scene.Find("log0")->GetComponent<engine::MeshRenderer>()->GetMaterial().SetColor("_Color", Color::green());
       }},
      {"recoloured, shared material", [](Packing& t) { t.wood->SetColor("_Color", Color::blue()); }},
      {"ring turned and tinted see-through",
       [](Packing& t) {
         // The ring is found through its parent log. Its alpha becomes 1 × 0.25, which turns the
         // opaque ring run translucent.
         auto* r = t.scene.Find("log2")->GetComponentInChildren<engine::SpriteRenderer>();
         r->GetMaterial().SetFloat("_Angle", 45);
         r->SetColor(Color(1, 1, 1, 0.25f));
       }},
      {"see-through log made opaque",
       [](Packing& t) {
         // No see-through log is left after this, so the run's translucent flag has to be cleared
         // again and not only ever set.
         t.scene.Find("log3")->GetComponent<engine::MeshRenderer>()->GetMaterial().SetColor("_Color", Color::red());
       }},
      {"re-meshed",
       [](Packing& t) { t.scene.Find("log0")->GetComponent<engine::MeshFilter>()->SetSharedMesh(Triangle()); }},
      {"disabled (the last log takes its slot)",
       [](Packing& t) { t.scene.Find("log1")->GetComponent<engine::MeshRenderer>()->SetEnabled(false); }},
      {"the last log, see-through, disabled",
       [](Packing& t) { t.scene.Find("log3")->GetComponent<engine::MeshRenderer>()->SetEnabled(false); }},
      {"destroyed",
       [](Packing& t) {
         t.scene.Destroy(*t.scene.Find("log0"));
         // One frame passes here and a second in the loop below, before the batcher looks again.
         t.driver.Step();
       }},
      {"a new item",
       [](Packing& t) {
         // Both new renderers join runs that already exist, so the runs grow while the instances
         // in them stay valid.
         t.Ring({5, 0, 0}, 90, 0, Color::white(), Color::white(), &t.Item(t.mesh, t.wood, {5, 0, 0}).transform());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, so that slots and packed data from one case cannot affect the next.
    Packing t;
    t.PackFourItems();
    c.change(t);
    t.driver.Step();
    t.batcher.Build(t.World());
    // The data would also be right if everything were packed again, so this count is what shows
    // that the kept part was reused.
    EXPECT_LT(t.batcher.PackedInstances(), t.World().Renderers().size()) << "packed again from scratch";
    t.ExpectSameAsPackedAfresh();
  }
}

TEST(MaterialKinds, UnsetValuesFallBackAndNamesMapToSlots) {
  auto kinds = engine::gl::BuiltInKinds();
  // An unknown name is reported as a failure and gives the first kind, so the test goes on with a
  // valid reference.
  auto find = [&](std::string_view name) -> const engine::gl::MaterialKind& {
    for (const auto& k : kinds)
      if (k.shader == name) return k;
    ADD_FAILURE() << name;
    return kinds[0];
  };
  // Three slots, as many as "territory" fills. The array is used again for "water", where only the
  // first two are checked.
  engine::Vector4 out[3];
  engine::Material territory("territory");
  territory.SetFloat("_ForegroundCutoff", 0.45f);
  territory.SetColor("_BackgroundColor", Color(0, 0, 1, 0.9f));
  find("territory").Pack(&territory, out);
  EXPECT_EQ(out[0], engine::Vector4(1, 1, 1, 0.5f));  // no foreground colour set
  EXPECT_EQ(out[1], engine::Vector4(0, 0, 1, 0.9f));
  // The cutoff lands in the second component, and the other three come out as 0.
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
