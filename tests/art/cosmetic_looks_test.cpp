// The shop's looks on a character and their pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "art/characters.h"
#include "art/looks.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/texture2d.h"
#include "tests/art/art_scene.h"

namespace {

using engine::Vector3;

// The world box of what a look's renderer draws.
engine::Bounds WorldBounds(engine::GameObject& look) {
  const auto& mesh = look.GetComponent<engine::MeshFilter>()->SharedMesh();
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (Vector3 v : mesh->Vertices()) {
    const Vector3 w = look.transform().TransformPoint(v);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  return engine::Bounds((lo + hi) * 0.5f, hi - lo);
}

// Each look sits where it belongs on the figure (1.9 tall, its head's crown at about
// 1.88, its body from 0.42 to 1.28): hats on the crown, the rest hugging the body.
TEST(Looks, SitOnTheCharactersHeadOrBody) {
  art_test::ArtScene s;
  engine::GameObject& character = s.scene().CreateObject("Character");
  haulhold::AddCharacterLook(character, s.art, 0);
  for (const haulhold::LookInfo& info : haulhold::CosmeticLooks()) {
    SCOPED_TRACE(info.name);
    engine::GameObject* look = haulhold::WearLook(character, s.art, info.id);
    ASSERT_NE(look, nullptr);
    const engine::Bounds b = WorldBounds(*look);
    const std::string part = look->transform().Parent()->gameObject().Name();
    if (part == "Head") {
      EXPECT_GT(b.max().y, 1.9f) << "above the crown";
      EXPECT_GT(b.min().y, 1.5f) << "not down over the face";
      EXPECT_LT(b.max().y, 2.45f);
    } else {
      EXPECT_EQ(part, "Body");
      EXPECT_GT(b.min().y, 0.4f);
      EXPECT_LT(b.max().y, 1.32f);
      EXPECT_LT(std::fabs(b.center.x), 0.1f) << "centred on the figure";
      EXPECT_LT(b.extents.x, 0.36f) << "close to the body's width (0.31 either side)";
    }
    // One look at a time.
    int worn = 0;
    for (engine::Transform* t : {character.transform().Find("Hips/Body"), character.transform().Find("Hips/Body/Head")})
      if (engine::Transform* l = t->Find("Look"); l && l->gameObject().ActiveSelf()) ++worn;
    EXPECT_EQ(worn, 1);
  }
  EXPECT_EQ(haulhold::WearLook(character, s.art, -1), nullptr);
  EXPECT_EQ(character.transform().Find("Hips/Body/Head/Look"), nullptr) << "none worn";
  EXPECT_EQ(character.transform().Find("Hips/Body/Look"), nullptr);
}

// A silhouette covers what its picture shows, in one dark colour; no two pictures alike.
TEST(Looks, PicturesAreTheirOwnAndTheirSilhouettesCoverThem) {
  std::vector<std::vector<engine::Color32>> pictures;
  for (const haulhold::LookInfo& info : haulhold::CosmeticLooks()) {
    SCOPED_TRACE(info.name);
    const auto picture = haulhold::MakeLookSprite(info.id, false)->Texture();
    const auto silhouette = haulhold::MakeLookSprite(info.id, true)->Texture();
    ASSERT_EQ(picture->Width(), silhouette->Width());
    int shown = 0, uncovered = 0;
    std::set<uint32_t> dark;
    for (size_t i = 0; i < picture->Pixels().size(); ++i) {
      const engine::Color32 p = picture->Pixels()[i], q = silhouette->Pixels()[i];
      if (p.a > 128) ++shown;
      // Edges aside (where layers' coverages add up), the silhouette is there too.
      if (p.a > 200 && q.a < 56) ++uncovered;
      if (q.a == 255) dark.insert(q.r << 16 | q.g << 8 | q.b);
    }
    EXPECT_GT(shown, 256 * 256 / 10) << "a picture, not a speck";
    EXPECT_EQ(uncovered, 0);
    EXPECT_EQ(dark.size(), 1u);
    EXPECT_EQ(std::find(pictures.begin(), pictures.end(), picture->Pixels()), pictures.end()) << "like another";
    pictures.push_back(picture->Pixels());
  }
  EXPECT_EQ(haulhold::MakeLookSprite(99, false), nullptr);
}

}  // namespace
