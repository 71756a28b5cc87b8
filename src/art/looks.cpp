/*
 * Builds the cosmetic looks a character can wear, each as a mesh to hang on the head or body and
 * as a 256 by 256 picture with an optional silhouette. The table in CosmeticLooks ties an id to
 * its key, and the key names both the mesh and the sprite. The meshes are modelled in the
 * coordinates of the part that carries them, against the capsule and sphere constants below, so a
 * change to the character's proportions must be repeated here. WearLook takes off what the
 * character has on, then fetches the new mesh from the art library by its name.
 */
#include "art/looks.h"

#include <cmath>

#include "art/art_library.h"
#include "art/mesh_builder.h"
#include "art/sdf_canvas.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace haulhold {

using engine::Color;
using engine::Color32;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// A new look needs a row in CosmeticLooks, a case in Picture and one in BuildHeadgear or
// BuildBodyLook. Headgear must also be listed in OnHead, otherwise it is sent to BuildBodyLook,
// whose default case adds no geometry.
enum LookId { kCap = 0, kTopHat, kCrown, kViking, kStripes, kDots, kScarf, kAntenna };

// Where each look sits: on the head, or on the body.
bool OnHead(int id) { return id == kCap || id == kTopHat || id == kCrown || id == kViking || id == kAntenna; }

// The meshes and the pictures share these colours, so changing one recolours both and they keep
// matching.
constexpr Color32 kRed{230, 52, 58}, kRedDark{176, 30, 40}, kBlack{44, 40, 52}, kGold{255, 200, 40},
    kGoldDark{214, 150, 20}, kRuby{220, 30, 80}, kSteel{180, 188, 204}, kIvory{248, 238, 214}, kWhite{250, 250, 250},
    kYellow{255, 226, 60};

// The body's capsule (characters.cpp): centred 0.3 above the hips, radius 0.31, 0.86
// from end to end, 0.86 as deep as wide. Its radius at a height on the body.
constexpr float kBodyCentre = 0.3f, kBodyRadius = 0.31f, kBodyStraight = 0.12f, kBodyDepth = 0.86f;
// Measures how far y lies beyond the capsule's straight middle, then takes the round cap's
// cross-section there. At y = 0.3 the result is the full 0.31; at 0.54, d is 0.12 and the radius
// about 0.286. Past either end the clamp gives 0 instead of the root of a negative number. This is
// the half width along x; along z it still has to be multiplied by kBodyDepth.
float BodyRadiusAt(float y) {
  const float d = std::fabs(y - kBodyCentre) - kBodyStraight;
  return d <= 0 ? kBodyRadius : std::sqrt(std::fmax(0.0f, kBodyRadius * kBodyRadius - d * d));
}

// The head's sphere (characters.cpp): centred 0.27 above the neck, radius 0.3.
constexpr float kHeadCentre = 0.27f, kHeadRadius = 0.3f, kHeadTop = kHeadCentre + kHeadRadius;

// Heights are measured from the neck, with the top of the head at 0.57 and the face towards +z.
// Each Push must be matched by a Pop, or the parts added after it inherit its offset and squash.
void BuildHeadgear(MeshBuilder& b, int id) {
  switch (id) {
    case kCap:
      b.Push({0, kHeadTop - 0.16f, -0.01f}, Quaternion::identity(), {1, 0.62f, 1});
      // Slightly wider than the head's 0.3, so it encloses the skull. Squashed to 0.62 it rises
      // about 0.195 from its centre, ending some 0.035 above the head, where the button sits.
      b.AddSphere({0, 0, 0}, 0.315f, 5, 16, kRed, Shading::Smooth);
      b.Pop();
      b.Push({0, kHeadTop - 0.17f, 0.25f}, Quaternion::identity(), {1, 1, 1.3f});
      b.AddCylinder({0, 0, 0}, 0.19f, 0.035f, 14, kRedDark, kRedDark);
      b.Pop();
      b.AddSphere({0, kHeadTop + 0.03f, 0}, 0.045f, 2, 8, kRedDark, Shading::Smooth);
      break;
    case kTopHat:
      b.AddCylinder({0, kHeadTop - 0.06f, 0}, 0.34f, 0.04f, 18, kBlack, kBlack);
      b.AddCylinder({0, kHeadTop - 0.05f, 0}, 0.21f, 0.44f, 16, kBlack, kBlack);
      // The band is 0.005 wider than the hat's tube, which keeps the two surfaces from coinciding
      // and flickering.
      b.AddCylinder({0, kHeadTop - 0.01f, 0}, 0.215f, 0.08f, 16, kRed, kRed);
      break;
    case kCrown: {
      b.AddFrustum({0, kHeadTop - 0.08f, 0}, 0.23f, 0.26f, 0.14f, 10, kGold, kGoldDark);
      for (int i = 0; i < 5; ++i) {
        // The points stand 72 degrees apart, starting at the front (+z), directly above the ruby.
        const float a = static_cast<float>(i) / 5 * 6.2831853f;
        const Vector3 at{0.24f * std::sin(a), kHeadTop + 0.05f, 0.24f * std::cos(a)};
        b.AddFrustum(at, 0.06f, 0, 0.15f, 6, kGold, kGoldDark);
        b.AddSphere(at + Vector3{0, 0.16f, 0}, 0.03f, 2, 6, kGold, Shading::Smooth);
      }
      b.AddSphere({0, kHeadTop - 0.01f, 0.25f}, 0.045f, 2, 8, kRuby, Shading::Smooth);
      break;
    }
    case kViking:
      // High enough that its rim stays clear of the eyes.
      b.Push({0, kHeadTop - 0.09f, 0}, Quaternion::identity(), {1, 0.8f, 1});
      b.AddSphere({0, 0, 0}, 0.32f, 5, 16, kSteel, Shading::Smooth);
      b.Pop();
      b.AddCylinder({0, kHeadTop - 0.17f, 0}, 0.31f, 0.06f, 16, kGoldDark, kGoldDark);
      for (float side : {-1.0f, 1.0f}) {
        // The sign of the tilt mirrors the horns, so both lean outwards by 55 degrees.
        b.Push({side * 0.27f, kHeadTop - 0.1f, 0}, Quaternion::Euler(0, 0, -side * 55));
        b.AddFrustum({0, 0, 0}, 0.075f, 0.012f, 0.32f, 8, kIvory, kIvory);
        b.Pop();
      }
      break;
    case kAntenna:
      b.AddCylinder({0, kHeadTop - 0.03f, 0}, 0.02f, 0.3f, 6, kBlack, kBlack);
      // The stick ends 0.27 above the head, inside this ball, which reaches down to 0.235, so no
      // gap shows.
      b.AddSphere({0, kHeadTop + 0.31f, 0}, 0.075f, 3, 10, kYellow, Shading::Smooth);
      b.AddCylinder({0, kHeadTop - 0.04f, 0}, 0.06f, 0.04f, 10, kBlack, kBlack);
      break;
    default:
      break;
  }
}

void BuildBodyLook(MeshBuilder& b, int id) {
  switch (id) {
    case kStripes:
      for (float y : {0.06f, 0.3f, 0.54f}) {
        // Lowering the base by half the band's 0.07 height centres it on y, and the depth scale
        // gives it the body's oval section.
        b.Push({0, y - 0.035f, 0}, Quaternion::identity(), {1, 1, kBodyDepth});
        // The band is a straight tube around a curved body, so the extra 0.014 has to clear the
        // body's wider edge. For y = 0.54 the band is about 0.300 wide, while the body at its
        // lower edge, 0.505, is about 0.298.
        b.AddCylinder({0, 0, 0}, BodyRadiusAt(y) + 0.014f, 0.07f, 18, kWhite, kWhite);
        b.Pop();
      }
      break;
    case kDots: {
      struct Dot {
        float y, degrees;
      };
      const Dot dots[] = {{0.05f, 20}, {0.2f, -40}, {0.32f, 60}, {0.45f, -10}, {0.58f, 35}, {0.25f, 110},
                          {0.45f, -110}, {0.12f, 160}, {0.38f, 200}, {0.6f, 140}, {0.1f, -150}, {0.55f, -70}};
      for (const Dot& d : dots) {
        // Angles run from the front (+z) towards +x. The dot at y = 0.05 and 20 degrees has r of
        // about 0.281 and lands near x = 0.096, z = 0.227, its centre on the surface so half of it
        // stays buried.
        const float a = d.degrees * 0.017453292f, r = BodyRadiusAt(d.y);
        const Vector3 at{r * std::sin(a), d.y, r * std::cos(a) * kBodyDepth};
        b.Push(at, Quaternion::identity(), {1, 1, 0.6f});
        b.AddSphere({0, 0, 0}, 0.055f, 2, 8, kYellow, Shading::Smooth);
        b.Pop();
      }
      break;
    }
    case kScarf:
      b.Push({0, 0.62f, 0}, Quaternion::identity(), {1, 1, 0.92f});
      // The body is about 0.237 in radius at 0.62, making the ring about 0.277; it reaches up to
      // 0.73, the very top of the capsule.
      b.AddCylinder({0, 0, 0}, BodyRadiusAt(0.62f) + 0.04f, 0.11f, 16, kRed, kRed);
      b.Pop();
      // Its ends hang down the front, one over the other.
      b.Push({0.09f, 0.5f, 0.27f}, Quaternion::Euler(-12, 0, 8));
      b.AddRoundedBox({0, 0, 0}, {0.1f, 0.26f, 0.04f}, 0.015f, 1, kRedDark);
      b.Pop();
      break;
    default:
      break;
  }
}

// ---- pictures

struct Layer {
  SdfShape shape;
  Color color;
};

// The alpha of the source colour is ignored; the result is opaque.
Color C(Color32 c) { return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1); }

// A pictogram of the character's body for the colour patterns.
SdfShape BodyShape() { return sdf::Capsule({128, 78}, {128, 150}, 66); }
SdfShape HeadShape() { return sdf::Circle({128, 90}, 78); }

// Returns the layers from back to front on a canvas whose y grows upwards. Each picture starts
// with its main shapes joined and grown by a few units, which leaves a dark outline around the
// colours filled over it.
std::vector<Layer> Picture(int id) {
  const Color outline{0.16f, 0.14f, 0.32f, 1};
  const Color team{0.16f, 0.47f, 1.0f, 1};
  std::vector<Layer> layers;
  auto add = [&](SdfShape s, Color c) { layers.push_back({std::move(s), c}); };
  switch (id) {
    case kCap: {
      // The box's lower edge, 160 - 56 = 104, passes through the circle's centre, so only the
      // upper half of the disc remains.
      SdfShape dome = sdf::Intersect(sdf::Circle({120, 104}, 84), sdf::RoundedBox({128, 160}, {120, 56}, 0));
      add(sdf::Grow(sdf::Union(dome, sdf::Capsule({130, 106}, {220, 98}, 16)), 6), outline);
      add(dome, C(kRed));
      add(sdf::Capsule({130, 106}, {220, 98}, 16), C(kRedDark));
      add(sdf::Circle({120, 190}, 9), C(kRedDark));
      break;
    }
    case kTopHat: {
      SdfShape brim = sdf::RoundedBox({128, 60}, {104, 14}, 12);
      SdfShape crown = sdf::RoundedBox({128, 140}, {60, 80}, 10);
      add(sdf::Grow(sdf::Union(brim, crown), 6), outline);
      add(crown, C(kBlack));
      add(brim, C(kBlack));
      add(sdf::RoundedBox({128, 86}, {61, 14}, 2), C(kRed));
      add(sdf::RoundedBox({100, 150}, {8, 52}, 6), Color(0.35f, 0.33f, 0.42f, 1));
      break;
    }
    case kCrown: {
      SdfShape body = sdf::Polygon({{40, 56}, {216, 56}, {232, 176}, {184, 118}, {128, 196}, {72, 118}, {24, 176}});
      add(sdf::Grow(body, 7), outline);
      add(body, C(kGold));
      add(sdf::RoundedBox({128, 62}, {88, 10}, 4), C(kGoldDark));
      for (Vector2 p : {Vector2{24, 180}, Vector2{128, 202}, Vector2{232, 180}}) add(sdf::Circle(p, 13), C(kGold));
      add(sdf::Circle({128, 100}, 16), C(kRuby));
      break;
    }
    case kViking: {
      SdfShape dome = sdf::Intersect(sdf::Circle({128, 84}, 88), sdf::RoundedBox({128, 150}, {120, 66}, 0));
      SdfShape hornL = sdf::Union(sdf::Capsule({58, 118}, {30, 170}, 18), sdf::Capsule({30, 170}, {34, 214}, 10));
      SdfShape hornR = sdf::Union(sdf::Capsule({198, 118}, {226, 170}, 18), sdf::Capsule({226, 170}, {222, 214}, 10));
      add(sdf::Grow(sdf::Union(dome, sdf::Union(hornL, hornR)), 6), outline);
      // The horns go in before the dome, which then covers their roots.
      add(hornL, C(kIvory));
      add(hornR, C(kIvory));
      add(dome, C(kSteel));
      add(sdf::RoundedBox({128, 92}, {90, 10}, 4), C(kGoldDark));
      break;
    }
    case kStripes: {
      SdfShape body = BodyShape();
      add(sdf::Grow(body, 6), outline);
      add(body, team);
      // The boxes are wider than the body (80 against 66 either side), so the intersection bends
      // the stripe ends to its outline.
      for (float y : {70.0f, 120.0f, 170.0f}) add(sdf::Intersect(body, sdf::RoundedBox({128, y}, {80, 13}, 0)), C(kWhite));
      break;
    }
    case kDots: {
      SdfShape body = BodyShape();
      add(sdf::Grow(body, 6), outline);
      add(body, team);
      // Clipping matters for dots near the rim: the one at (96, 200) would otherwise stick out
      // past the body's rounded top.
      for (Vector2 p : {Vector2{100, 70}, Vector2{156, 96}, Vector2{110, 140}, Vector2{160, 170}, Vector2{96, 200},
                        Vector2{140, 40}})
        add(sdf::Intersect(body, sdf::Circle(p, 14)), C(kYellow));
      break;
    }
    case kScarf: {
      SdfShape ring = sdf::RoundedBox({128, 170}, {96, 26}, 24);
      SdfShape tail = sdf::Polygon({{136, 160}, {176, 160}, {186, 40}, {146, 48}});
      add(sdf::Grow(sdf::Union(ring, tail), 6), outline);
      add(tail, C(kRedDark));
      add(ring, C(kRed));
      for (float x : {156.0f, 166.0f, 176.0f}) add(sdf::Capsule({x, 40}, {x + 2, 26}, 3), C(kRedDark));
      break;
    }
    case kAntenna: {
      SdfShape head = sdf::Intersect(HeadShape(), sdf::RoundedBox({128, 40}, {120, 40}, 0));
      SdfShape stick = sdf::Capsule({128, 80}, {128, 176}, 7);
      SdfShape ball = sdf::Circle({128, 196}, 30);
      add(sdf::Grow(sdf::Union(head, sdf::Union(stick, ball)), 6), outline);
      add(head, team);
      add(stick, C(kBlack));
      add(ball, C(kYellow));
      add(sdf::Circle({118, 206}, 8), Color(1, 1, 1, 0.8f));
      break;
    }
    default:
      break;
  }
  return layers;
}

}  // namespace

// Built on the first call and not changed afterwards, so pointers from FindLook stay valid while
// the program runs.
const std::vector<LookInfo>& CosmeticLooks() {
  static const std::vector<LookInfo> looks = {
      {kCap, "Red Cap", "cap"},       {kTopHat, "Top Hat", "top_hat"}, {kCrown, "Crown", "crown"},
      {kViking, "Viking Helmet", "viking"}, {kStripes, "Stripes", "stripes"}, {kDots, "Polka Dots", "dots"},
      {kScarf, "Scarf", "scarf"},     {kAntenna, "Antenna", "antenna"}};
  return looks;
}

// Compares ids rather than indexing, so the order of the table is free. An unknown id gives null,
// which the callers below treat as no look.
const LookInfo* FindLook(int id) {
  for (const LookInfo& look : CosmeticLooks())
    if (look.id == id) return &look;
  return nullptr;
}

std::shared_ptr<engine::Mesh> BuildLookMesh(int id) {
  const LookInfo* look = FindLook(id);
  if (!look) return nullptr;
  MeshBuilder b;
  if (OnHead(id)) {
    BuildHeadgear(b, id);
  } else {
    BuildBodyLook(b, id);
  }
  return b.Build("look_" + look->key);
}

std::shared_ptr<const engine::Sprite> MakeLookSprite(int id, bool silhouette) {
  const LookInfo* look = FindLook(id);
  if (!look) return nullptr;
  SdfCanvas c(256, 256);
  const std::vector<Layer> layers = Picture(id);
  if (silhouette) {
    // Joins every layer instead of using the outline alone, because small parts can poke out of
    // it: the cap's button reaches y = 199, its outline there only about 194. The zero circle
    // merely gives the union a start when there are no layers.
    SdfShape all = layers.empty() ? sdf::Circle({128, 128}, 0) : layers.front().shape;
    for (const Layer& l : layers) all = sdf::Union(all, l.shape);
    c.Fill(all, Color(0.13f, 0.11f, 0.30f, 1));
    return c.ToSprite("look_" + look->key + "_silhouette");
  }
  for (const Layer& l : layers) c.Fill(l.shape, l.color);
  return c.ToSprite("look_" + look->key);
}

// An id without a look just undresses the character and returns null. The same happens when the
// part that should carry the look isn't found under Hips, Body, Head.
engine::GameObject* WearLook(engine::GameObject& characterRoot, ArtLibrary& art, int id) {
  engine::Transform* body = nullptr;
  engine::Transform* head = nullptr;
  if (engine::Transform* hips = characterRoot.transform().Find("Hips")) {
    body = hips->Find("Body");
    if (body) head = body->Find("Head");
  }
  // Both parts are searched, since the old look may hang on the other one, as when a crown
  // replaces a scarf.
  for (engine::Transform* part : {body, head}) {
    if (!part) continue;
    if (engine::Transform* old = part->Find("Look")) {
      // Off at once; the object goes at the end of the frame.
      old->gameObject().SetActive(false);
      // Detached because the object outlives this call: a second change in the same frame would
      // otherwise find it again by its name.
      old->SetParent(nullptr);
      characterRoot.scene().Destroy(old->gameObject());
    }
  }
  const LookInfo* look = FindLook(id);
  engine::Transform* part = look ? (OnHead(id) ? head : body) : nullptr;
  if (!part) return nullptr;
  engine::GameObject& worn = characterRoot.scene().CreateObject("Look", part);
  worn.AddComponent<engine::MeshFilter>(art.GetMesh("look_" + look->key));
  worn.AddComponent<engine::MeshRenderer>(art.GetMaterial("looks"));
  return &worn;
}

}  // namespace haulhold
