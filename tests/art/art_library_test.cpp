/*
 * Checks what the art library hands out by name, that repeated requests give the same object, and
 * that assets are made no earlier than they are needed. Tests of single assets use an ArtScene,
 * while those that run a game or set a sound device own a driver and fetch the library with
 * ArtLibrary::Of. The library's count of recipes, the captured log lines and the painted or loaded
 * state of pictures and clips show what work was done. Whether materials and meshes are shared is
 * judged by comparing pointers.
 */
#include "art/art_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "art/art_names.h"
#include "art/island.h"
#include "art/materials.h"
#include "art/palette.h"
#include "art/resources.h"
#include "art/sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_batch.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/storage/storage_module.h"
#include "engine/ui/image.h"
#include "scene/game_scene.h"
#include "scene/level_loader.h"
#include "scene/sandbox.h"
#include "tests/support/assets.h"
#include "tests/support/temp_folder.h"
#include "tests/art/art_scene.h"
#include "tests/art/mesh_checks.h"

namespace {

using engine::Vector3;
using Type = haulhold::CurrencyType;

// Surfaces seen from one side only; everything else is a closed solid.
bool IsSheet(const std::string& name) {
  // A mesh that is an open surface has to be listed here, or the closed-solid checks below fail on
  // it. Those listed are held to facing up instead.
  return name == "water" || name == "territory_disc" || name == "island" || name == "island_beach";
}

// Walks the library's own list of names, so a new mesh is checked without a change here.
TEST(ArtLibrary, EveryMeshIsWellFormedClosedAndWoundOutwards) {
  art_test::ArtScene s;
  std::vector<std::string> names = s.art.MeshNames();
  // A floor on the count keeps the loop from passing on an empty or badly shortened list.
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
      // Takes the indices three at a time. With corners (0,0,0), (0,0,1) and (1,0,0) the cross
      // product's y is 1, so the face looks up; the other winding gives -1, and a triangle without
      // area gives 0 and fails too.
      for (size_t k = 0; k + 2 < t.size(); k += 3)
        ASSERT_GT(Vector3::Cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]).y, 0) << "faces up";
    } else {
      // The sign of the volume tells which way the faces point only when the mesh is closed, so
      // the two checks belong together.
      EXPECT_EQ(art_test::UnbalancedEdges(*mesh), 0) << "closed and consistently wound";
      EXPECT_GT(art_test::SignedVolume(*mesh), 0) << "faces outwards";
    }
  }
}

// Thousands of items must stay a handful of instanced draws: every copy of a kind
// shares the mesh and the material kind, also once each ring has its own colours.
TEST(ArtLibrary, ItemsOfAKindShareMeshAndMaterialKind) {
  // Builds a fresh scene with the given number of items, makes their rings differ, and returns how
  // many batches the renderers fall into. Because the scene is new on each call, the two counts
  // below do not mix.
  auto batchesFor = [](int items) {
    art_test::ArtScene s;
    for (int i = 0; i < items; ++i) {
      auto& item = s.scene().CreateObject("item");
      // Lays the items out 30 to a row by integer division: item 61 stands at x 1, z 2.
      item.transform().SetPosition({static_cast<float>(i % 30), 0, static_cast<float>(i / 30)});
      auto look = haulhold::AddResourceLook(item, s.art, static_cast<Type>(i % 3));
      auto& ring = look.ring->GetMaterial();
      ring.SetColor("_Color", haulhold::kFractionColors[i % haulhold::kFractionCount]);
      // Item 1 gets an arc and an angle of 180, item 2 an arc of 0 and an angle of 180, item 4
      // gets 0 for both. Differing values like these must not split a batch.
      ring.SetFloat("_Arc1", i % 2 ? 180.0f : 0.0f);
      ring.SetFloat("_Angle", i % 4 ? 180.0f : 0.0f);
    }
    s.scene().Start();
    const auto& renderers = s.scene().Module<engine::RenderWorld>().Renderers();
    std::set<const engine::Mesh*> meshes;
    // Collected by address, so an equal copy of a mesh would count as another one and break the
    // sharing.
    for (engine::Renderer* r : renderers) meshes.insert(r->DrawMesh());
    EXPECT_EQ(meshes.size(), 4u) << "three item meshes and the ring's quad";
    return engine::BatchRenderers(renderers).size();
  };
  // Thirty items already hold ten of each type, so a hundred times as many may add instances but
  // no batch.
  size_t few = batchesFor(30), many = batchesFor(3000);
  EXPECT_EQ(few, 4u);
  EXPECT_EQ(many, few);
}

// The same asset can be asked for by name or by role. Both ways must lead to one object, so
// pointers are compared and equal contents would not do.
TEST(ArtLibrary, HandsOutTheSameAssetForTheSameRole) {
  art_test::ArtScene s;
  EXPECT_EQ(&haulhold::ArtLibrary::Of(s.scene()), &s.art) << "one library per scene";
  EXPECT_EQ(s.art.GetMesh("wood"), s.art.ResourceMesh(Type::Wood));
  EXPECT_EQ(s.art.GetSprite("icon_brick"), s.art.CurrencySprite(Type::Brick));
  EXPECT_EQ(s.art.GetTexture("ring"), s.art.GetSprite("ring")->Texture());
  EXPECT_EQ(s.art.GetMaterial("ring")->GetTexture("_MainTex"), s.art.GetTexture("ring"));
  // A set drops duplicates, so a size of 3 means no two resource types share a mesh.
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
  // A shape other than the default needs ground of its own. Were it given the mesh named "island",
  // it would have the wrong size.
  auto other = haulhold::AddIslandLook(c, s.art, {20, 30, 5, 1.6f});
  EXPECT_NE(other.ground->GetComponent<engine::MeshFilter>()->SharedMesh(), s.art.GetMesh("island"));
}

TEST(ArtLibrary, SharedMaterialsCarryTheThemeAndTeamColours) {
  art_test::ArtScene s;
  // No theme is applied in this test, so the first theme's colours must already be there when the
  // materials are made.
  const haulhold::ArtTheme& theme = haulhold::ArtThemes().front();
  auto sky = s.art.GetMaterial("sky");
  auto water = s.art.GetMaterial("water");
  EXPECT_EQ(sky->ShaderName(), "sky");
  EXPECT_EQ(sky->GetColor("_Color0"), theme.bgLowerColor);
  EXPECT_EQ(sky->GetColor("_Color2"), theme.bgUpperColor);
  EXPECT_EQ(water->ShaderName(), "water");
  // The numbering runs the other way round from the sky: there the lower-numbered colour is the
  // lower one, here _Color1 is the upper one.
  EXPECT_EQ(water->GetColor("_Color1"), theme.waterUpperColor);
  EXPECT_EQ(water->GetColor("_Color2"), theme.waterLowerColor);
  for (const char* lit : {"ground", "sand", "foam", "environment", "items", "buildings"})
    EXPECT_EQ(s.art.GetMaterial(lit)->ShaderName(), "lit") << lit;
  // The grass and the sand are painted white for their materials to colour; the rest
  // show their own colours.
  EXPECT_EQ(s.art.GetMaterial("ground")->GetColor("_Color"), theme.grassColor);
  EXPECT_EQ(s.art.GetMaterial("sand")->GetColor("_Color"), theme.sandColor);
  for (const char* lit : {"foam", "environment", "items", "buildings"})
    EXPECT_EQ(s.art.GetMaterial(lit)->GetColor("_Color"), engine::Color::white()) << lit;
  EXPECT_EQ(s.art.GetMaterial("ring")->ShaderName(), "ring");
  EXPECT_EQ(s.art.GetMaterial("territory")->ShaderName(), "territory");

  ASSERT_EQ(s.art.FractionMaterials().size(), 8u);
  std::vector<engine::Color> colors = s.art.FractionColors();
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(s.art.FractionMaterial(f)->GetColor("_Color"), colors[static_cast<size_t>(f)]);
    // With g below f each pair is compared once and no colour with itself: 8 fractions make 28
    // pairs.
    for (int g = 0; g < f; ++g) {
      const engine::Color &x = colors[static_cast<size_t>(f)], &y = colors[static_cast<size_t>(g)];
      // Sums the differences of the three channels. (1, 0.5, 0) and (1, 0.7, 0.2) are 0.4 apart
      // and pass the limit of 0.3.
      float apart = std::fabs(x.r - y.r) + std::fabs(x.g - y.g) + std::fabs(x.b - y.b);
      EXPECT_GT(apart, 0.3f) << "fractions " << f << " and " << g << " look alike";
    }
  }

  s.art.ApplyRenderSettings();
  const auto& settings = s.scene().Module<engine::RenderSettings>();
  // The settings hold the shared sky material itself, so a later change to its colours reaches the
  // sky without setting the skybox again.
  EXPECT_EQ(settings.skybox, sky);
  EXPECT_TRUE(settings.fog);
  EXPECT_EQ(settings.fogColor, theme.fogColor);
}

// Each theme names only materials and properties that exist, and applying it changes
// the very materials the island and the sky are drawn with.
TEST(ArtLibrary, EveryThemePaintsTheSharedMaterialsAndTheFog) {
  art_test::ArtScene s;
  auto& island = s.scene().CreateObject("Island");
  // The look is made once, before any theme is applied. The loop reads the colours back through
  // these same renderers, so a theme that put its colours on other materials would be noticed.
  haulhold::IslandLook look = haulhold::AddIslandLook(island, s.art, {}, 8, 3);
  s.art.ApplyRenderSettings();
  const auto& settings = s.scene().Module<engine::RenderSettings>();
  const auto& themes = haulhold::ArtThemes();
  ASSERT_GE(themes.size(), 4u);
  ASSERT_EQ(s.art.ThemeCount(), static_cast<int>(themes.size()));
  // Walked backwards so each theme is written over a different one.
  for (int i = s.art.ThemeCount() - 1; i >= 0; --i) {
    const haulhold::ArtTheme& theme = themes[static_cast<size_t>(i)];
    SCOPED_TRACE(theme.name);
    s.art.ApplyTheme(i);
    std::vector<haulhold::ThemeColor> colors = theme.MaterialColors();
    // The exact count makes a colour added to or dropped from MaterialColors show up here, where
    // the loop alone would pass over a missing one.
    ASSERT_EQ(colors.size(), 7u);
    for (const haulhold::ThemeColor& c : colors) {
      SCOPED_TRACE(std::string(c.material) + " " + c.property);
      auto material = s.art.GetMaterial(c.material);
      ASSERT_TRUE(material);
      EXPECT_TRUE(material->HasProperty(c.property)) << "set when the material is made, so the shader reads it";
      EXPECT_EQ(material->GetColor(c.property), c.color);
    }
    EXPECT_EQ(settings.fogColor, theme.fogColor);
    EXPECT_EQ(settings.ambientLight, theme.ambientLight);
    EXPECT_EQ(look.ground->SharedMaterial()->GetColor("_Color"), theme.grassColor);
    EXPECT_EQ(look.beach->SharedMaterial()->GetColor("_Color"), theme.sandColor);
    EXPECT_EQ(settings.skybox->GetColor("_Color2"), theme.bgUpperColor);
    EXPECT_EQ(look.water->SharedMaterial()->GetColor("_Color2"), theme.waterLowerColor);
    // The shore reads against the grass, whatever the theme.
    const engine::Color &g = theme.grassColor, &d = theme.sandColor;
    EXPECT_GT(std::fabs(g.r - d.r) + std::fabs(g.g - d.g) + std::fabs(g.b - d.b), 0.3f);
  }
  EXPECT_EQ(look.foam->SharedMaterial()->GetColor("_Color"), engine::Color::white()) << "the foam stays white";

  // The capture starts after the walk over the themes, so the two lines counted below come from
  // the two bad indices.
  engine::LogCapture log;
  // One past the end and -1 are the nearest indices out of range. The walk above ended on theme 0,
  // so the colours must still be the first theme's afterwards.
  s.art.ApplyTheme(s.art.ThemeCount());
  s.art.ApplyTheme(-1);
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(settings.fogColor, themes.front().fogColor) << "no theme, no change";
  EXPECT_EQ(s.art.GetMaterial("sky")->GetColor("_Color0"), themes.front().bgLowerColor);
}

TEST(ArtLibrary, UnknownNamesLogOneLineAndGiveNothing) {
  art_test::ArtScene s;
  engine::LogCapture log;
  EXPECT_EQ(s.art.GetMesh("spaceship"), nullptr);
  EXPECT_EQ(s.art.GetMaterial("chrome"), nullptr);
  EXPECT_EQ(s.art.GetSprite("smiley"), nullptr);
  EXPECT_EQ(s.art.GetClip("jingle"), nullptr);
  // The fractions run from 0 to 7, so 8 is the first index without a material.
  EXPECT_EQ(s.art.FractionMaterial(8), nullptr);
  EXPECT_EQ(s.art.FindMesh("spaceship"), nullptr);
  // Six lookups miss but five lines are expected: FindMesh stays silent where GetMesh logs. The
  // assertion also guards the indexing of the lines below.
  ASSERT_EQ(log.Lines().size(), 5u);
  EXPECT_NE(log.Lines()[0].find("spaceship"), std::string::npos);
  EXPECT_NE(log.Lines()[4].find("8"), std::string::npos);
}

// Data files name clips and themes from these lists; a clip or theme added, renamed or
// dropped must change them too.
TEST(ArtLibrary, TheNamesDataFilesUseAreTheArtsOwn) {
  art_test::ArtScene s;
  std::vector<std::string> clips = s.art.ClipNames();
  std::vector<std::string> listed(std::begin(haulhold::kSoundNames), std::end(haulhold::kSoundNames));
  // The list is sorted before the comparison, so ClipNames must come back in sorted order. The
  // themes below are compared as they stand, because their position is the index that ApplyTheme
  // takes.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(clips, listed);
  std::vector<std::string> themes, listedThemes(std::begin(haulhold::kThemeNames), std::end(haulhold::kThemeNames));
  for (const haulhold::ArtTheme& t : haulhold::ArtThemes()) themes.emplace_back(t.name);
  EXPECT_EQ(themes, listedThemes);
}

// The windows' and the items' pictures are painted only when drawn: the whole game's
// start and a level's play headless paint none of them.
TEST(ArtLibrary, AHeadlessGamePaintsNoPicture) {
  // Declared before the driver, so it is destroyed after it and the folder object outlives the
  // scene whose storage was given its path.
  hh_test::TempFolder folder;
  engine::headless::Driver driver;
  driver.scene().AddModule<engine::Storage>(folder.Path());
  auto game = haulhold::LoadGameData(hh_test::Assets());
  ASSERT_TRUE(game) << game.error.Line();
  std::string error;
  ASSERT_TRUE(haulhold::BuildGameScene(driver.scene(), *game.data, {true, 1}, error)) << error;
  // 240 steps of 1/64 s are 3.75 seconds of play.
  for (int i = 0; i < 240; ++i) driver.Step();
  auto& art = haulhold::ArtLibrary::Of(driver.scene());
  // Shows that the game did make its art, so the unpainted pictures below are not merely the
  // result of an empty library.
  EXPECT_GT(art.Made().recipes, 20);
  int pictures = 0;
  for (engine::Image* image : driver.scene().FindObjectsOfType<engine::Image>()) {
    // An image without a sprite or a texture has nothing to paint and is left out of the count,
    // which must still pass 10 for the test to mean anything.
    if (!image->sprite || !image->sprite->Texture()) continue;
    SCOPED_TRACE(image->sprite->Name());
    EXPECT_FALSE(image->sprite->Texture()->IsPainted());
    ++pictures;
  }
  EXPECT_GT(pictures, 10);
}

// ---- made on demand

// Everything that makes a mesh or a sprite what it is.
struct MeshContent {
  std::vector<Vector3> vertices, normals;
  std::vector<engine::Color32> colors;
  std::vector<engine::Vector2> uv;
  std::vector<uint32_t> triangles;
  bool operator==(const MeshContent&) const = default;
};
// The values must follow the order of MeshContent's fields: vertices and normals have the same
// type, so swapping them would still compile. The defaulted comparison is exact, and a float that
// differs slightly makes two meshes differ.
MeshContent ContentOf(const engine::Mesh& m) {
  return {m.Vertices(), m.Normals(), m.Colors(), m.Uv(), m.Triangles()};
}

TEST(ArtLibrary, AnAssetIsTheSameWhateverWasMadeBeforeIt) {
  art_test::ArtScene forward, backward;
  std::vector<std::string> meshes = forward.art.MeshNames(), sprites = forward.art.SpriteNames();
  ASSERT_FALSE(meshes.empty());
  ASSERT_FALSE(sprites.empty());
  for (auto it = meshes.rbegin(); it != meshes.rend(); ++it) {
    SCOPED_TRACE(*it);
    auto a = forward.art.GetMesh(*it), b = backward.art.GetMesh(*it);
    ASSERT_TRUE(a && b);
    // The two must be separate objects, or the comparison of contents would compare a mesh with
    // itself.
    EXPECT_NE(a, b) << "two scenes, two libraries";
    EXPECT_TRUE(ContentOf(*a) == ContentOf(*b));
  }
  for (auto it = sprites.rbegin(); it != sprites.rend(); ++it) {
    SCOPED_TRACE(*it);
    auto a = forward.art.GetSprite(*it), b = backward.art.GetSprite(*it);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Texture()->Pixels(), b->Texture()->Pixels());
    EXPECT_EQ(a->Size(), b->Size());
    EXPECT_EQ(a->Border(), b->Border());
  }
}

TEST(ArtLibrary, MakesEachAssetOnceWhenFirstAskedFor) {
  art_test::ArtScene s;
  EXPECT_EQ(s.art.Made().recipes, 0) << "nothing made up front";
  EXPECT_EQ(s.art.ClipNames().size(), 9u + haulhold::MusicTracks().size()) << "the clips exist from the start";
  auto wood = s.art.GetMesh("wood");
  // The counter goes from 0 to 1 for the wood, 2 for both meshes of building 2, 4 for the ring's
  // material and its sprite, and 5 for the fractions' materials. Asking for the wood again leaves
  // it at 5. Each check depends on the requests before it, so their order matters.
  EXPECT_EQ(s.art.Made().recipes, 1);
  EXPECT_EQ(s.art.ResourceMesh(Type::Wood), wood);
  // A building's model makes its two meshes together; a ring material needs its sprite.
  auto team = s.art.GetMesh("building_2_team");
  auto neutral = s.art.GetMesh("building_2");
  ASSERT_TRUE(team && neutral);
  EXPECT_EQ(s.art.Made().recipes, 2);
  auto ring = s.art.GetMaterial("ring");
  EXPECT_EQ(s.art.Made().recipes, 4);
  EXPECT_EQ(ring->GetTexture("_MainTex"), s.art.GetSprite("ring")->Texture());
  EXPECT_EQ(s.art.FractionMaterial(3), s.art.FractionMaterials()[3]);
  EXPECT_EQ(s.art.GetMaterial("fraction_5"), s.art.FractionMaterials()[5]);
  EXPECT_EQ(s.art.Made().recipes, 5) << "the fractions' materials come as one";
  EXPECT_EQ(s.art.GetMesh("wood"), wood);
  EXPECT_EQ(s.art.Made().recipes, 5);
}

// A headless run plays its music and its pick-up sounds by the clock alone: not one
// sample is synthesised.
TEST(ArtLibrary, AHeadlessRunSynthesisesNoSound) {
  engine::headless::Driver driver;
  haulhold::SandboxOptions options;
  options.items = 30;
  options.autopilot = true;
  haulhold::BuildSandbox(driver.scene(), options);
  for (int i = 0; i < 240; ++i) driver.Step();
  auto& art = haulhold::ArtLibrary::Of(driver.scene());
  // Some source has to be playing the music clip. Without that, clips that are not loaded would
  // prove nothing, since a silent run loads none either.
  bool musicPlays = false;
  for (engine::AudioSource* source : driver.scene().FindObjectsOfType<engine::AudioSource>())
    musicPlays = musicPlays || (source->Clip() == art.GetClip("music") && source->IsPlaying());
  EXPECT_TRUE(musicPlays);
  for (const std::string& name : art.ClipNames()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(art.GetClip(name));
    EXPECT_FALSE(art.GetClip(name)->IsLoaded());
  }
}

// With a sound device the clips are made as the library starts, so the first sound is
// on time, and each comes out as the same clip made on its own, in any order.
TEST(ArtLibrary, WithASoundDeviceTheClipsAreMadeAtOnceAndAsTheirOwn) {
  std::string error;
  auto device = engine::OpenAlBackend::Open(engine::OpenAlOptions::Loopback(), &error);
  // GTEST_SKIP returns from the test, so the device moved into the audio system below is never
  // null.
  if (!device) GTEST_SKIP() << "OpenAL Soft's loopback device is not available: " << error;
  engine::headless::Driver driver;
  // The backend is set before Of is first called on this scene, so the library starts with a
  // device in place.
  driver.scene().Module<engine::AudioSystem>().SetBackend(std::move(device));
  auto& art = haulhold::ArtLibrary::Of(driver.scene());
  std::vector<std::string> names = art.ClipNames();
  ASSERT_EQ(names.size(), 9u + haulhold::MusicTracks().size());
  for (const std::string& name : names) EXPECT_TRUE(art.GetClip(name)->IsLoaded()) << name;
  using Make = std::shared_ptr<const engine::AudioClip> (*)();
  // These nine and the music tracks make up the count asserted above, so a new sound needs an
  // entry here too. The results are matched by the clip's own name, which leaves their order free.
  const Make alone[] = {haulhold::SynthesizeGameOver,    haulhold::SynthesizeFireworkPop, haulhold::SynthesizeChestOpen,
                        haulhold::SynthesizeTick,        haulhold::SynthesizeClick,       haulhold::SynthesizeMusicLoop,
                        haulhold::SynthesizeFireworks,   haulhold::SynthesizeLevelComplete, haulhold::SynthesizeCoins};
  std::vector<std::shared_ptr<const engine::AudioClip>> made;
  for (Make make : alone) made.push_back(make());
  for (int i = 0; i < static_cast<int>(haulhold::MusicTracks().size()); ++i) made.push_back(haulhold::SynthesizeMusicTrack(i));
  for (const auto& clip : made) {
    SCOPED_TRACE(clip->Name());
    // Asked before Data, because a clip made on its own starts without samples and the comparison
    // below needs them.
    EXPECT_FALSE(clip->IsLoaded());
    EXPECT_EQ(clip->Data(), art.GetClip(clip->Name())->Data());
  }
}

}  // namespace
