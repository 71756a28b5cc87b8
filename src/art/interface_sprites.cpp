#include "art/interface_sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/sdf_canvas.h"
#include "engine/math/mathf.h"

namespace haulhold {

using engine::Color;
using engine::Sprite;
using engine::Vector2;
using engine::Vector4;

namespace {

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color Lighter(Color c, float f) { return Color::Lerp(c, Color(1, 1, 1, c.a), f); }
Color Grey(float v, float a = 1) { return {v, v, v, a}; }

float SmoothStep01(float t) {
  t = engine::Mathf::Clamp01(t);
  return t * t * (3 - 2 * t);
}

// A shadow of `shape` fading out over `blur` pixels across its edge.
void SoftShadow(SdfCanvas& c, const SdfShape& shape, float blur, float alpha) {
  c.Soft([shape, blur, alpha](Vector2 p) { return alpha * SmoothStep01(0.5f - shape(p) / blur); }, Color(0, 0, 0, 1));
}

// A face over a darker lip of the same shape below it, the two ringed by a dark rim.
struct LipColors {
  Color face, lip, rim;
};
void Lipped(SdfCanvas& c, const SdfShape& face, float lip, float rim, const LipColors& colors) {
  SdfShape under = sdf::Moved(face, {0, -lip});
  c.Fill(sdf::Grow(sdf::Union(face, under), rim), colors.rim);
  c.Fill(under, colors.lip);
  c.Fill(face, colors.face);
}

// A white glyph with a soft shadow below it, as icons sit on buttons.
void Glyph(SdfCanvas& c, const SdfShape& glyph) {
  SoftShadow(c, sdf::Moved(glyph, {0, -4}), 6, 0.3f);
  c.Fill(glyph, Color::white());
}

SdfShape Strike() {
  return sdf::Capsule({26, 26}, {102, 102}, 7);
}

// The diagonal bar that crosses an icon out: red, cut clear of the glyph beneath so it
// reads on any face.
void CrossOut(SdfCanvas& c, const SdfShape& glyph) {
  SdfShape bar = Strike();
  Glyph(c, sdf::Subtract(glyph, sdf::Grow(bar, 5)));
  c.Fill(sdf::Grow(bar, 2), Color(0.55f, 0.05f, 0.08f, 1));
  c.Fill(bar, Color(0.96f, 0.24f, 0.24f, 1));
}

const Color kGold{1.0f, 0.80f, 0.18f, 1};
const Color kGoldDark{0.86f, 0.52f, 0.06f, 1};
const Color kGoldRim{0.56f, 0.30f, 0.04f, 1};
const Color kGoldLight{1.0f, 0.95f, 0.62f, 1};

// Wide buttons: a face 120 high over a 16 pixel lip, a top band a shade lighter and a
// gloss stripe whose round ends stay inside the side borders.
std::shared_ptr<const Sprite> WideButton(const char* name, Color face) {
  SdfCanvas c(116, 160);
  SdfShape shape = sdf::RoundedBox({58, 92}, {50, 60}, 44);
  Lipped(c, shape, 16, 4, {face, Darker(face, 0.72f), Darker(face, 0.42f)});
  c.Fill(sdf::Intersect(shape, sdf::RoundedBox({58, 168}, {80, 50}, 0)), Lighter(face, 0.16f));
  c.Fill(sdf::RoundedBox({58, 130}, {34, 9}, 9), Color(1, 1, 1, 0.4f));
  // The top border also holds the lip's upper corners, which show through the face's
  // soft edge.
  return c.ToSprite(name, 100, {56, 80, 56, 76});
}

void RoundButtonBase(SdfCanvas& c, Color face) {
  SdfShape disc = sdf::Circle({80, 88}, 64);
  Lipped(c, disc, 12, 4, {face, Darker(face, 0.72f), Darker(face, 0.42f)});
  // A lighter crescent at the top catches the light.
  c.Fill(sdf::Subtract(disc, sdf::Circle({80, 80}, 62)), Lighter(face, 0.25f));
}

// A gear of `teeth` round-ended teeth around a ring with a hole.
SdfShape Gear(Vector2 centre, float radius, int teeth) {
  SdfShape gear = sdf::Circle(centre, radius * 0.78f);
  for (int i = 0; i < teeth; ++i) {
    float a = (static_cast<float>(i) * 360.0f / static_cast<float>(teeth) + 22.5f) * engine::Mathf::Deg2Rad;
    Vector2 d{std::cos(a), std::sin(a)};
    gear = sdf::Union(gear, sdf::Capsule(centre + d * (radius * 0.6f), centre + d * (radius * 0.92f),
                                         radius * 0.17f));
  }
  return sdf::Subtract(gear, sdf::Circle(centre, radius * 0.32f));
}

SdfShape Speaker() {
  SdfShape body = sdf::Union(sdf::RoundedBox({30, 64}, {12, 16}, 4),
                             sdf::Polygon({{36, 48}, {36, 80}, {66, 104}, {66, 24}}));
  // The waves: rings cut to a wedge opening to the right.
  SdfShape wedge = sdf::Polygon({{62, 64}, {124, 8}, {124, 120}});
  SdfShape waves = sdf::Union(sdf::Outline(sdf::Circle({62, 64}, 22), 9), sdf::Outline(sdf::Circle({62, 64}, 42), 9));
  return sdf::Union(body, sdf::Intersect(waves, wedge));
}

SdfShape BuzzingPhone() {
  SdfShape phone = sdf::Subtract(sdf::RoundedBox({64, 64}, {22, 38}, 9), sdf::RoundedBox({64, 67}, {14, 27}, 3));
  phone = sdf::Union(phone, sdf::Circle({64, 34}, 3.5f));
  // Buzz marks either side.
  for (float side : {-1.0f, 1.0f}) {
    phone = sdf::Union(phone, sdf::Capsule({64 + side * 34, 50}, {64 + side * 34, 78}, 4));
    phone = sdf::Union(phone, sdf::Capsule({64 + side * 47, 56}, {64 + side * 47, 72}, 4));
  }
  return phone;
}

// A star with round points: the sharp one shrunk, then grown back.
SdfShape RoundStar(Vector2 centre, float outer, float inner, float round) {
  return sdf::Grow(sdf::Star(centre, outer - round * 1.9f, inner - round * 0.6f), round);
}

// One coin seen edge on, `width` across, gold over a darker rim.
void CoinEdge(SdfCanvas& c, Vector2 at, float width) {
  c.Fill(sdf::RoundedBox({at.x, at.y - 3}, {width * 0.5f, 9}, 9), kGoldDark);
  c.Fill(sdf::RoundedBox({at.x, at.y + 1}, {width * 0.5f - 3, 6}, 6), kGold);
  c.Fill(sdf::RoundedBox({at.x - width * 0.18f, at.y + 3}, {width * 0.18f, 2}, 2), Color(1, 1, 1, 0.5f));
}

// A coin seen from the front: rim, face, a star in its middle.
void CoinFace(SdfCanvas& c, Vector2 at, float radius) {
  c.Fill(sdf::Circle({at.x, at.y - 4}, radius), kGoldDark);
  c.Fill(sdf::Circle(at, radius - 2), kGold);
  c.Fill(sdf::Outline(sdf::Circle(at, radius * 0.72f), 3), kGoldDark);
  c.Fill(RoundStar(at, radius * 0.5f, radius * 0.22f, 2), kGoldLight);
}

}  // namespace

std::shared_ptr<const Sprite> MakeWindowPanelSprite() {
  SdfCanvas c(164, 172);
  // The shadow sits 10 pixels below the face and fades over 18: both straight between
  // the borders (the face's sides run from 84 to 104, the shadow's from 74 to 94).
  SoftShadow(c, sdf::RoundedBox({82, 84}, {58, 62}, 52), 18, 0.3f);
  c.Fill(sdf::RoundedBox({82, 94}, {58, 62}, 52), Color::white());
  return c.ToSprite("window_panel", 100, {80, 88, 80, 80});
}

std::shared_ptr<const Sprite> MakeRibbonSprite() {
  constexpr float kWidth = 324, kMiddle = kWidth / 2;
  SdfCanvas c(static_cast<int>(kWidth), 160);
  const Color tail = Grey(0.80f), fold = Grey(0.56f), rim = Grey(0.32f);
  for (bool left : {true, false}) {
    auto x = [left](float fromEdge) { return left ? fromEdge : kWidth - fromEdge; };
    // The tail, its end notched, hanging lower than the band.
    SdfShape end = sdf::Subtract(sdf::RoundedBox({x(62), 60}, {52, 40}, 4),
                                 sdf::Polygon({{x(0), 8}, {x(34), 60}, {x(0), 112}}));
    c.Fill(sdf::Grow(end, 4), rim);
    c.Fill(end, tail);
    // Where the band folds back into the tail, below the band's end.
    c.Fill(sdf::Polygon({{x(56), 52}, {x(114), 52}, {x(114), 20}}), fold);
  }
  SdfShape band = sdf::RoundedBox({kMiddle, 100}, {kMiddle - 56, 48}, 6);
  c.Fill(sdf::Grow(band, 4), rim);
  c.Fill(band, Color::white());
  c.Fill(sdf::Intersect(band, sdf::RoundedBox({kMiddle, 56}, {kMiddle, 8}, 0)), Grey(0.86f));  // its lower edge
  return c.ToSprite("ribbon", 100, {160, 80, 160, 79});
}

std::shared_ptr<const Sprite> MakePrimaryButtonSprite() {
  return WideButton("button_primary", Color(0.36f, 0.80f, 0.22f, 1));
}

std::shared_ptr<const Sprite> MakeSecondaryButtonSprite() {
  return WideButton("button_secondary", Color(0.20f, 0.58f, 0.98f, 1));
}

std::shared_ptr<const Sprite> MakeCloseButtonSprite() {
  SdfCanvas c(160, 160);
  RoundButtonBase(c, Color(0.95f, 0.30f, 0.28f, 1));
  Glyph(c, sdf::Union(sdf::Capsule({58, 66}, {102, 110}, 10), sdf::Capsule({58, 110}, {102, 66}, 10)));
  return c.ToSprite("button_close");
}

std::shared_ptr<const Sprite> MakeSettingsButtonSprite() {
  SdfCanvas c(160, 160);
  RoundButtonBase(c, Color(0.20f, 0.58f, 0.98f, 1));
  Glyph(c, Gear({80, 88}, 40, 8));
  return c.ToSprite("button_settings");
}

std::shared_ptr<const Sprite> MakeToggleSprite(bool on) {
  SdfCanvas c(192, 112);
  const Color track = on ? Color(0.36f, 0.80f, 0.22f, 1) : Grey(0.70f);
  SdfShape groove = sdf::RoundedBox({96, 56}, {88, 46}, 46);
  c.Fill(sdf::Grow(groove, 3), Darker(track, 0.6f));
  c.Fill(groove, track);
  c.Fill(sdf::Intersect(groove, sdf::Grow(sdf::Moved(groove, {0, -8}), -2)), Darker(track, 0.86f));  // inner shade
  float knob = on ? 140 : 52;
  SoftShadow(c, sdf::Circle({knob, 51}, 36), 8, 0.35f);
  c.Fill(sdf::Circle({knob, 56}, 36), Color::white());
  c.Fill(sdf::Subtract(sdf::Circle({knob, 56}, 36), sdf::Circle({knob, 60}, 34)), Grey(0.86f));
  return c.ToSprite(on ? "toggle_on" : "toggle_off");
}

std::shared_ptr<const Sprite> MakeSoundIconSprite(bool on) {
  SdfCanvas c(128, 128);
  if (on)
    Glyph(c, Speaker());
  else
    CrossOut(c, Speaker());
  return c.ToSprite(on ? "icon_sound_on" : "icon_sound_off");
}

std::shared_ptr<const Sprite> MakeVibrationIconSprite(bool on) {
  SdfCanvas c(128, 128);
  if (on)
    Glyph(c, BuzzingPhone());
  else
    CrossOut(c, BuzzingPhone());
  return c.ToSprite(on ? "icon_vibration_on" : "icon_vibration_off");
}

std::shared_ptr<const Sprite> MakeStarSprite(bool filled) {
  SdfCanvas c(256, 256);
  const Vector2 m{128, 122};
  SdfShape star = RoundStar(m, 118, 56, 10);
  if (!filled) {
    c.Fill(sdf::Grow(star, 6), Color(0.42f, 0.45f, 0.55f, 1));
    c.Fill(star, Color(0.72f, 0.75f, 0.83f, 1));
    c.Fill(sdf::Subtract(star, sdf::Moved(star, {0, -8})), Color(0.58f, 0.61f, 0.70f, 1));  // set into the panel
    return c.ToSprite("star_empty");
  }
  c.Fill(sdf::Grow(star, 6), kGoldRim);
  c.Fill(star, kGoldDark);
  c.Fill(sdf::Grow(RoundStar({m.x, m.y + 5}, 104, 50, 9), -1), kGold);
  // The lower right half a shade darker gives the star its facets.
  c.Fill(sdf::Intersect(RoundStar({m.x, m.y + 5}, 104, 50, 9), sdf::Polygon({{m.x, m.y + 4}, {300, -100}, {300, 300}})),
         Color(1.0f, 0.72f, 0.12f, 1));
  c.Fill(sdf::Capsule({92, 160}, {108, 176}, 9), Color(1, 1, 1, 0.75f));  // glint
  return c.ToSprite("star");
}

std::shared_ptr<const Sprite> MakeChestSprite(bool open) {
  SdfCanvas c(448, 448);
  const Color wood{0.70f, 0.40f, 0.18f, 1}, woodDark{0.50f, 0.27f, 0.11f, 1}, woodLight{0.82f, 0.52f, 0.26f, 1};
  const Color inside{0.30f, 0.15f, 0.06f, 1}, outline{0.26f, 0.12f, 0.04f, 1};
  SoftShadow(c, sdf::RoundedBox({224, 40}, {190, 20}, 20), 18, 0.25f);
  SdfShape body = sdf::RoundedBox({224, 140}, {176, 96}, 22);
  SdfShape lid = open ? sdf::Polygon({{62, 230}, {386, 230}, {362, 408}, {86, 408}})
                      : sdf::RoundedBox({224, 270}, {176, 64}, 52);
  c.Fill(sdf::Grow(sdf::Union(body, lid), 7), outline);

  if (open) {
    // The lid thrown back shows its dark inside, its front edge in gold at the top.
    c.Fill(lid, inside);
    c.Fill(sdf::Intersect(lid, sdf::RoundedBox({224, 396}, {200, 12}, 0)), kGoldDark);
    // A glow rises from the gold.
    c.Soft([](Vector2 p) { return 0.55f * SmoothStep01(1 - (p - Vector2{224, 250}).magnitude() / 170); },
           Color(1.0f, 0.93f, 0.55f, 1));
  } else {
    c.Fill(lid, wood);
    c.Fill(sdf::Intersect(lid, sdf::RoundedBox({224, 305}, {180, 30}, 0)), woodLight);  // the lid's curve
  }
  c.Fill(body, wood);
  for (float y : {116.0f, 176.0f}) c.Fill(sdf::Intersect(body, sdf::RoundedBox({224, y}, {180, 3}, 3)), woodDark);
  c.Fill(sdf::Intersect(body, sdf::RoundedBox({224, 230}, {180, 12}, 0)), woodDark);  // under the lid

  if (open) {
    // Gold heaped in the opening.
    c.Fill(sdf::Intersect(sdf::Circle({224, 150}, 150), sdf::RoundedBox({224, 240}, {166, 30}, 0)), kGoldDark);
    for (int i = 0; i < 9; ++i) {
      float x = 92 + 33 * static_cast<float>(i), y = 240 + 10 * std::sin(static_cast<float>(i) * 2.1f);
      c.Fill(sdf::Circle({x, y + 4}, 22), kGoldDark);
      c.Fill(sdf::Circle({x, y + 6}, 19), i % 2 ? kGold : kGoldLight);
    }
    CoinFace(c, {170, 268}, 26);
    CoinFace(c, {286, 276}, 24);
  }

  // Gold straps, the band along the seam and the lock.
  for (float x : {112.0f, 336.0f}) {
    SdfShape strap = sdf::Intersect(sdf::Union(body, open ? body : lid), sdf::RoundedBox({x, 200}, {18, 200}, 0));
    c.Fill(strap, kGoldDark);
    c.Fill(sdf::Intersect(strap, sdf::RoundedBox({x - 3, 200}, {10, 200}, 0)), kGold);
    for (float y : {78.0f, 190.0f}) c.Fill(sdf::Circle({x, y}, 5), kGoldRim);  // rivets
  }
  SdfShape seam = sdf::Intersect(body, sdf::RoundedBox({224, 226}, {180, 10}, 0));
  c.Fill(seam, kGoldDark);
  SdfShape lock = sdf::RoundedBox({224, open ? 200.0f : 222.0f}, {30, 38}, 10);
  c.Fill(sdf::Grow(lock, 4), kGoldRim);
  c.Fill(lock, kGold);
  Vector2 hole{224, open ? 206.0f : 228.0f};
  c.Fill(sdf::Union(sdf::Circle(hole, 8), sdf::Polygon({{hole.x - 5, hole.y - 2}, {hole.x + 5, hole.y - 2},
                                                       {hole.x + 7, hole.y - 22}, {hole.x - 7, hole.y - 22}})),
         outline);
  return c.ToSprite(open ? "chest_open" : "chest_closed");
}

std::shared_ptr<const Sprite> MakeTapHandSprite() {
  SdfCanvas c(256, 256);
  SdfShape finger = sdf::Capsule({96, 130}, {96, 224}, 20);
  SdfShape palm = sdf::RoundedBox({124, 96}, {56, 56}, 30);
  SdfShape knuckles = sdf::Union(sdf::Capsule({128, 130}, {132, 150}, 19),
                                 sdf::Union(sdf::Capsule({158, 124}, {162, 140}, 18), sdf::Capsule({182, 114}, {184, 126}, 16)));
  SdfShape thumb = sdf::Capsule({78, 104}, {52, 138}, 18);
  SdfShape cuff = sdf::RoundedBox({128, 36}, {50, 18}, 8);
  SdfShape hand = sdf::Union(sdf::Union(finger, palm), sdf::Union(knuckles, thumb));
  const Color ink{0.16f, 0.18f, 0.28f, 1};
  c.Fill(sdf::Grow(sdf::Union(hand, cuff), 6), ink);
  c.Fill(hand, Color::white());
  // Shade on the right of the palm and the fingers' joints.
  c.Fill(sdf::Intersect(palm, sdf::Moved(sdf::Grow(palm, -4), {-14, 8})), Color::white());
  c.Fill(sdf::Subtract(palm, sdf::Moved(palm, {-12, 10})), Grey(0.82f));
  for (const SdfShape& part : {knuckles, thumb}) c.Fill(sdf::Outline(part, 3), Grey(0.70f));
  c.Fill(sdf::Outline(finger, 3), Grey(0.70f));
  c.Fill(sdf::Capsule({88, 186}, {104, 186}, 2), Grey(0.70f));  // a joint line on the finger
  c.Fill(cuff, Color(0.20f, 0.58f, 0.98f, 1));
  c.Fill(sdf::Intersect(cuff, sdf::RoundedBox({128, 26}, {60, 8}, 0)), Color(0.14f, 0.42f, 0.78f, 1));
  return c.ToSprite("hand_tap");
}

std::shared_ptr<const Sprite> MakeCheckSprite() {
  SdfCanvas c(128, 128);
  SdfShape tick = sdf::Union(sdf::Capsule({26, 66}, {52, 40}, 12), sdf::Capsule({52, 40}, {102, 96}, 12));
  SoftShadow(c, sdf::Moved(tick, {0, -5}), 6, 0.3f);
  c.Fill(sdf::Grow(tick, 5), Color(0.10f, 0.45f, 0.10f, 1));
  c.Fill(tick, Color(0.40f, 0.86f, 0.26f, 1));
  c.Fill(sdf::Subtract(tick, sdf::Moved(tick, {0, 4})), Color(0.28f, 0.70f, 0.18f, 1));
  return c.ToSprite("check");
}

std::shared_ptr<const Sprite> MakeBarBackSprite() {
  SdfCanvas c(76, 72);
  SdfShape groove = sdf::RoundedBox({38, 36}, {34, 32}, 32);
  c.Fill(groove, Grey(0.30f));
  c.Fill(sdf::Grow(groove, -4), Grey(0.52f));
  c.Fill(sdf::Intersect(sdf::Grow(groove, -4), sdf::Moved(sdf::Grow(groove, -4), {0, -6})), Grey(0.62f));  // shade at the top
  return c.ToSprite("bar_back", 100, {36, 36, 36, 35});
}

std::shared_ptr<const Sprite> MakeBarFillSprite() {
  SdfCanvas c(64, 56);
  SdfShape fill = sdf::RoundedBox({32, 28}, {28, 24}, 24);
  c.Fill(fill, Grey(0.86f));
  c.Fill(sdf::Intersect(fill, sdf::Moved(fill, {0, 6})), Color::white());
  return c.ToSprite("bar_fill", 100, {30, 28, 30, 27});
}

std::shared_ptr<const Sprite> MakeCoinPileSprite() {
  SdfCanvas c(256, 192);
  SoftShadow(c, sdf::RoundedBox({138, 28}, {92, 8}, 8), 12, 0.25f);
  // Two stacks, the taller behind, with coins leaning in front.
  for (int i = 0; i < 6; ++i) CoinEdge(c, {92 + (i % 2 ? 3.0f : -2.0f), 36 + 16 * static_cast<float>(i)}, 96);
  for (int i = 0; i < 4; ++i) CoinEdge(c, {172 + (i % 2 ? -3.0f : 2.0f), 32 + 16 * static_cast<float>(i)}, 92);
  CoinFace(c, {134, 62}, 40);
  CoinFace(c, {208, 44}, 26);
  return c.ToSprite("coin_pile");
}

std::shared_ptr<const Sprite> MakeSparkSprite() {
  SdfCanvas c(64, 64);
  // A bright core in a wide soft glow; particles tint it.
  c.Soft([](Vector2 p) {
    float r = (p - Vector2{32, 32}).magnitude();
    return 0.7f * SmoothStep01(1 - r / 30) + SmoothStep01((13 - r) / 6);
  },
         Color::white());
  return c.ToSprite("spark", 64);
}

std::shared_ptr<const Sprite> MakeConfettiSprite() {
  SdfCanvas c(64, 64);
  // A scrap a little turned, the lower half shaded as if it curled.
  SdfShape scrap = sdf::Polygon({{10, 26}, {50, 14}, {56, 38}, {16, 50}});
  c.Fill(scrap, Color::white());
  c.Fill(sdf::Intersect(scrap, sdf::Polygon({{0, 0}, {64, 0}, {64, 22}, {0, 36}})), Grey(0.82f));
  return c.ToSprite("confetti", 64);
}

}  // namespace haulhold
