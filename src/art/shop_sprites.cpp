/*
 * Builds each sprite from distance shapes: a maker opens a canvas, lays fills on it from back to
 * front and returns a sprite of the whole canvas. A later fill covers an earlier one, so the order
 * of the calls is part of the picture. Positions are in canvas pixels with y up. The canvas only
 * records; painting waits until the pixels are first read, after the maker has returned, so every
 * paint and shape lambda here captures by value. Nothing is cached here: calling a maker again
 * builds another sprite.
 */
#include "art/shop_sprites.h"

#include <cmath>

#include "art/sdf_canvas.h"
#include "engine/core/format.h"

namespace haulhold {

using engine::Color;
using engine::Sprite;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265f;
const Color kInk{0.16f, 0.14f, 0.32f, 1};

// The band of a ring between two angles (degrees, 0 at the right, counter-clockwise).
SdfShape Arc(Vector2 centre, float radius, float width, float from, float to) {
  SdfShape ring = sdf::Outline(sdf::Circle(centre, radius), width);
  // Keep the part inside the wedge: the two half-planes through the centre.
  auto half = [centre](float degrees, bool left) {
    const float a = degrees * kPi / 180;
    // The normal points into the kept side, counter-clockwise of the `from` ray or clockwise of
    // the `to` ray; the minus below makes that side negative, which is inside.
    const Vector2 n = left ? Vector2{-std::sin(a), std::cos(a)} : Vector2{std::sin(a), -std::cos(a)};
    return SdfShape([centre, n](Vector2 p) { return -((p.x - centre.x) * n.x + (p.y - centre.y) * n.y); });
  };
  // Up to half a turn, a point must lie past `from` and before `to`; beyond that, either is
  // enough. For -90 to 180 the half-planes are x > centre and y > centre: their union keeps three
  // quarters, where an intersection would keep only one.
  SdfShape wedge = to - from <= 180 ? sdf::Intersect(half(from, true), half(to, false))
                                    : sdf::Union(half(from, true), half(to, false));
  const float f = from * kPi / 180, t = to * kPi / 180;
  const Vector2 a{centre.x + radius * std::cos(f), centre.y + radius * std::sin(f)};
  const Vector2 b{centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)};
  // Round ends.
  return sdf::Union(sdf::Intersect(ring, wedge), sdf::Union(sdf::Circle(a, width), sdf::Circle(b, width)));
}

SdfShape QuestionMark(Vector2 at, float size) {
  const float s = size / 256;
  // The hook's lower end falls at 40 - 52 = -12, just where the stem starts, so the two join
  // without a gap. Change these offsets together.
  SdfShape hook = Arc({at.x, at.y + 40 * s}, 52 * s, 20 * s, -90, 180);
  SdfShape stem = sdf::Capsule({at.x, at.y - 12 * s}, {at.x, at.y - 40 * s}, 20 * s);
  SdfShape dot = sdf::Circle({at.x, at.y - 92 * s}, 22 * s);
  return sdf::Union(hook, sdf::Union(stem, dot));
}

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

std::shared_ptr<const Sprite> MakeQuestionSprite() {
  SdfCanvas c(256, 256);
  SdfShape mark = QuestionMark({128, 120}, 256);
  c.Fill(sdf::Grow(mark, 10), kInk);
  c.Fill(mark, Color::white());
  return c.ToSprite("question");
}

std::shared_ptr<const Sprite> MakeSlotGlowSprite() {
  SdfCanvas c(512, 512);
  const Vector2 m{256, 256};
  c.Soft(
      [m](Vector2 p) {
        const Vector2 d{p.x - m.x, p.y - m.y};
        const float r = std::sqrt(d.x * d.x + d.y * d.y) / 256;
        // Outside the rim `fade` would turn negative; this also leaves the corners clear.
        if (r >= 1) return 0.0f;
        const float a = std::atan2(d.y, d.x);
        // Twelve rays over a round glow, all fading out to the rim; strong enough to
        // read on a white panel.
        const float rays = 0.5f + 0.5f * std::cos(a * 12);
        // On a ray the coverage is 1.5 * fade, full out to a third of the radius; between rays it
        // is 0.675 * fade.
        const float fade = 1 - r;
        return std::fmin(1.0f, fade * (0.45f + 0.55f * rays * rays) * 1.5f);
      },
      Color(1, 0.72f, 0.12f, 1));
  return c.ToSprite("slot_glow");
}

std::shared_ptr<const Sprite> MakeSlotBlurSprite() {
  SdfCanvas c(256, 512);
  for (int i = 0; i < 9; ++i) {
    const float x = 20 + 27.0f * static_cast<float>(i);
    // The remainders scatter the ends without a random source: tops run from 258 to 480 and
    // bottoms from 30 to 146, so no streak turns over. The widest is 14 pixels across at a spacing
    // of 27, so the half-clear streaks never overlap and double up.
    const float top = 480 - 37.0f * static_cast<float>((i * 5) % 7), bottom = 30 + 29.0f * static_cast<float>((i * 3) % 5);
    c.Fill(sdf::Capsule({x, bottom}, {x, top}, 3 + static_cast<float>(i % 3) * 2), Color(1, 1, 1, 0.5f));
  }
  return c.ToSprite("slot_blur");
}

std::shared_ptr<const Sprite> MakeShopCellSprite() {
  SdfCanvas c(256, 256);
  SdfShape cell = sdf::RoundedBox({128, 132}, {112, 112}, 40);
  c.Fill(sdf::Moved(cell, {0, -8}), Color(0.55f, 0.55f, 0.6f, 1));  // its lip
  c.Fill(cell, Color::white());
  c.Fill(sdf::Grow(cell, -14), Color(0.93f, 0.93f, 0.96f, 1));
  // The borders must enclose the rounded corners, or slicing would stretch them. The cell's lower
  // curves end at 20 + 40 = 60, hence 68 at the bottom.
  return c.ToSprite("shop_cell", 100, {60, 68, 60, 60});
}

std::shared_ptr<const Sprite> MakeGaugeArrowSprite() {
  SdfCanvas c(96, 96);
  // Growing the triangle by 6 is what rounds its corners.
  SdfShape arrow = sdf::Grow(sdf::Polygon({{22, 78}, {74, 78}, {48, 22}}), 6);
  c.Fill(sdf::Grow(arrow, 5), kInk);
  c.Fill(arrow, Color::white());
  return c.ToSprite("gauge_arrow");
}

std::shared_ptr<const Sprite> MakeGaugeBackSprite() {
  SdfCanvas c(720, 72);
  SdfShape band = sdf::RoundedBox({360, 36}, {352, 30}, 30);
  c.Fill(sdf::Grow(band, 4), kInk);
  const Color red{0.93f, 0.26f, 0.24f, 1}, yellow{1, 0.8f, 0.2f, 1}, green{0.3f, 0.8f, 0.3f, 1};
  // By value: the picture is painted when first drawn, after this returns.
  c.Fill(band, [red, yellow, green](Vector2 p) {
    // From either end to the middle: red, yellow, green.
    const float t = 1 - std::fabs(p.x - 360) / 352;
    // `t` is 0 at the band's ends and 1 at x = 360, so green spans roughly x = 254 to 466.
    if (t < 0.3f) return red;
    if (t < 0.7f) return yellow;
    return green;
  });
  return c.ToSprite("gauge_back");
}

std::shared_ptr<const Sprite> MakeEmojiSprite(int index) {
  // Index 4 is drawn by `default`, so a higher kEmojiCount needs a new case too, or the added
  // faces would also look amazed.
  if (index < 0 || index >= kEmojiCount) return nullptr;
  SdfCanvas c(256, 256);
  const Vector2 m{128, 128};
  const Color face{1, 0.82f, 0.22f, 1}, rim{0.85f, 0.55f, 0.1f, 1}, ink{0.32f, 0.18f, 0.08f, 1};
  const Color heart{0.95f, 0.2f, 0.3f, 1}, mouth{0.55f, 0.12f, 0.12f, 1};
  c.Fill(sdf::Circle(m, 118), rim);
  c.Fill(sdf::Circle(m, 110), face);
  // The overlap with a copy shifted up and left is lightened, leaving a crescent of the plain face
  // colour at the lower right as shading.
  c.Fill(sdf::Intersect(sdf::Circle(m, 110), sdf::Moved(sdf::Circle(m, 110), {-14, 16})), Shade(face, 1.06f));
  const Vector2 eyes[2] = {{88, 150}, {168, 150}};
  switch (index) {
    case 0:  // smiling
      for (Vector2 e : eyes) c.Fill(sdf::RoundedBox(e, {11, 18}, 11), ink);
      // Angles 200 to 340 pass through 270, the bottom of the circle, giving a smile; the 20 to
      // 160 used for closed eyes arches over the top.
      c.Fill(Arc({128, 118}, 52, 9, 200, 340), ink);
      break;
    case 1:  // laughing: closed eyes, an open mouth
      for (Vector2 e : eyes) c.Fill(Arc({e.x, e.y - 8}, 18, 6, 20, 160), ink);
      // The box reaches up to y = 106 and is wider than the circle, so it cuts a flat upper lip;
      // the teeth reuse the same circle to stay within the mouth.
      c.Fill(sdf::Intersect(sdf::Circle({128, 104}, 56), sdf::RoundedBox({128, 70}, {70, 36}, 0)), mouth);
      c.Fill(sdf::Intersect(sdf::Circle({128, 104}, 56), sdf::RoundedBox({128, 98}, {70, 6}, 0)), Color::white());
      break;
    case 2:  // heart eyes
      for (Vector2 e : eyes) {
        SdfShape h = sdf::Union(sdf::Union(sdf::Circle({e.x - 12, e.y + 6}, 15), sdf::Circle({e.x + 12, e.y + 6}, 15)),
                                sdf::Polygon({{e.x - 26, e.y + 2}, {e.x + 26, e.y + 2}, {e.x, e.y - 26}}));
        c.Fill(h, heart);
      }
      c.Fill(Arc({128, 112}, 44, 8, 200, 340), ink);
      break;
    case 3:  // star eyes
      for (Vector2 e : eyes) c.Fill(sdf::Star(e, 28, 12), Color(1, 0.55f, 0.05f, 1));
      c.Fill(sdf::Intersect(sdf::Circle({128, 110}, 44), sdf::RoundedBox({128, 80}, {60, 30}, 0)), mouth);
      break;
    default:  // amazed
      for (Vector2 e : eyes) {
        c.Fill(sdf::Circle(e, 20), Color::white());
        c.Fill(sdf::Circle({e.x, e.y - 2}, 10), ink);
      }
      c.Fill(sdf::RoundedBox({128, 76}, {20, 26}, 20), mouth);
      break;
  }
  return c.ToSprite(engine::Format("emoji_{0}", index));
}

}  // namespace haulhold
