#include "art/art_library.h"

#include <gtest/gtest.h>

#include <set>

#include "art/island.h"
#include "art/materials.h"
#include "art/palette.h"
#include "art/resources.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_batch.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_world.h"
#include "engine/render/sprite_renderer.h"
#include "tests/art/art_scene.h"
#include "tests/art/mesh_checks.h"

namespace {

using engine::Vector3;
using Type = haulhold::CurrencyType;

// Surfaces seen from one side only; everything else is a closed solid.
bool IsSheet(const std::string& name) { return name == "water" || name == "territory_disc"; }

TEST(ArtLibrary, EveryMeshIsWellFormedClosedAndWoundOutwards) {
  art_test::ArtScene s;
  std::vector<std::string> names = s.art.MeshNames();
  ASSERT_GE(names.size(), 40u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto mesh = s.art.GetMesh(name);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Name(), name);
    EXPECT_EQ(art_test::WellFormedProblems(*mesh), std::vector<std::string>{});
    if (IsSheet(name)) {
      const auto& v = mesh->Vertices();
      const auto& t = mesh->Triangles();
      for (size_t k = 0; k + 2 < t.size(); k += 3)
        ASSERT_GT(Vector3::Cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]).y, 0) << "faces up";
    } else {
      EXPECT_EQ(art_test::UnbalancedEdges(*mesh), 0) << "closed and consistently wound";
      EXPECT_GT(art_test::SignedVolume(*mesh), 0) << "faces outwards";
    }
  }
}

// Thousands of items must stay a handful of instanced draws: every copy of a kind
// shares the mesh and the material kind, also once each ring has its own colours.
TEST(ArtLibrary, ItemsOfAKindShareMeshAndMaterialKind) {
  auto batchesFor = [](int items) {
    art_test::ArtScene s;
    for (int i = 0; i < items; ++i) {
      auto& item = s.scene().CreateObject("item");
      item.transform().SetPosition({static_cast<float>(i % 30), 0, static_cast<float>(i / 30)});
      auto look = haulhold::AddResourceLook(item, s.art, static_cast<Type>(i % 3));
      auto& ring = look.ring->GetMaterial();
      ring.SetColor("_Color", haulhold::kFractionColors[i % haulhold::kFractionCount]);
      ring.SetFloat("_Arc1", i % 2 ? 180.0f : 0.0f);
      ring.SetFloat("_Angle", i % 4 ? 180.0f : 0.0f);
    }
    s.scene().Start();
    const auto& renderers = s.scene().Module<engine::RenderWorld>().Renderers();
    std::set<const engine::Mesh*> meshes;
    for (engine::Renderer* r : renderers) meshes.insert(r->DrawMesh());
    EXPECT_EQ(meshes.size(), 4u) << "three item meshes and the ring's quad";
    return engine::BatchRenderers(renderers).size();
  };
  size_t few = batchesFor(30), many = batchesFor(3000);
  EXPECT_EQ(few, 4u);
  EXPECT_EQ(many, few);
}

TEST(ArtLibrary, HandsOutTheSameAssetForTheSameRole) {
  art_test::ArtScene s;
  EXPECT_EQ(&haulhold::ArtLibrary::Of(s.scene()), &s.art) << "one library per scene";
  EXPECT_EQ(s.art.GetMesh("wood"), s.art.ResourceMesh(Type::Wood));
  EXPECT_EQ(s.art.GetSprite("icon_brick"), s.art.CurrencySprite(Type::Brick));
  EXPECT_EQ(s.art.GetTexture("ring"), s.art.GetSprite("ring")->Texture());
  EXPECT_EQ(s.art.GetMaterial("ring")->GetTexture("_MainTex"), s.art.GetTexture("ring"));
  std::set<const engine::Mesh*> resources{s.art.ResourceMesh(Type::Wood).get(), s.art.ResourceMesh(Type::Stone).get(),
                                          s.art.ResourceMesh(Type::Brick).get()};
  EXPECT_EQ(resources.size(), 3u);

  // Two islands of the default shape share the ground; the water is one material for
  // the colour themes to write.
  auto& a = s.scene().CreateObject("a");
  auto& b = s.scene().CreateObject("b");
  auto one = haulhold::AddIslandLook(a, s.art);
  auto two = haulhold::AddIslandLook(b, s.art);
  EXPECT_EQ(one.ground->GetComponent<engine::MeshFilter>()->SharedMesh(), s.art.GetMesh("island"));
  EXPECT_EQ(two.ground->GetComponent<engine::MeshFilter>()->SharedMesh(), s.art.GetMesh("island"));
  EXPECT_EQ(one.water->SharedMaterial(), s.art.GetMaterial("water"));
  EXPECT_EQ(two.water->SharedMaterial(), s.art.GetMaterial("water"));
  auto& c = s.scene().CreateObject("c");
  auto other = haulhold::AddIslandLook(c, s.art, {20, 30, 5, 1.6f});
  EXPECT_NE(other.ground->GetComponent<engine::MeshFilter>()->SharedMesh(), s.art.GetMesh("island"));
}

TEST(ArtLibrary, SharedMaterialsCarryTheThemeAndTeamColours) {
  art_test::ArtScene s;
  const haulhold::ArtTheme& theme = haulhold::ArtThemes().front();
  auto sky = s.art.GetMaterial("sky");
  auto water = s.art.GetMaterial("water");
  EXPECT_EQ(sky->ShaderName(), "sky");
  EXPECT_EQ(sky->GetColor("_Color0"), theme.bgLowerColor);
  EXPECT_EQ(sky->GetColor("_Color2"), theme.bgUpperColor);
  EXPECT_EQ(water->ShaderName(), "water");
  EXPECT_EQ(water->GetColor("_Color1"), theme.waterUpperColor);
  EXPECT_EQ(water->GetColor("_Color2"), theme.waterLowerColor);
  for (const char* lit : {"ground", "environment", "items", "buildings"}) {
    EXPECT_EQ(s.art.GetMaterial(lit)->ShaderName(), "lit") << lit;
    EXPECT_EQ(s.art.GetMaterial(lit)->GetColor("_Color"), engine::Color::white()) << lit;
  }
  EXPECT_EQ(s.art.GetMaterial("ring")->ShaderName(), "ring");
  EXPECT_EQ(s.art.GetMaterial("territory")->ShaderName(), "territory");

  ASSERT_EQ(s.art.FractionMaterials().size(), 8u);
  std::vector<engine::Color> colors = s.art.FractionColors();
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(s.art.FractionMaterial(f)->GetColor("_Color"), colors[static_cast<size_t>(f)]);
    for (int g = 0; g < f; ++g) {
      const engine::Color &x = colors[static_cast<size_t>(f)], &y = colors[static_cast<size_t>(g)];
      float apart = std::fabs(x.r - y.r) + std::fabs(x.g - y.g) + std::fabs(x.b - y.b);
      EXPECT_GT(apart, 0.3f) << "fractions " << f << " and " << g << " look alike";
    }
  }

  s.art.ApplyRenderSettings();
  const auto& settings = s.scene().Module<engine::RenderSettings>();
  EXPECT_EQ(settings.skybox, sky);
  EXPECT_TRUE(settings.fog);
  EXPECT_EQ(settings.fogColor, theme.fogColor);
}

TEST(ArtLibrary, UnknownNamesLogOneLineAndGiveNothing) {
  art_test::ArtScene s;
  engine::LogCapture log;
  EXPECT_EQ(s.art.GetMesh("spaceship"), nullptr);
  EXPECT_EQ(s.art.GetMaterial("chrome"), nullptr);
  EXPECT_EQ(s.art.GetSprite("smiley"), nullptr);
  EXPECT_EQ(s.art.GetClip("jingle"), nullptr);
  EXPECT_EQ(s.art.FractionMaterial(8), nullptr);
  EXPECT_EQ(s.art.FindMesh("spaceship"), nullptr);
  ASSERT_EQ(log.Lines().size(), 5u);
  EXPECT_NE(log.Lines()[0].find("spaceship"), std::string::npos);
  EXPECT_NE(log.Lines()[4].find("8"), std::string::npos);
}

}  // namespace
