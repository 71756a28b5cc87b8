/*
 * Paints the game's small pictures in code. A maker fills a pixel canvas with layered
 * distance-field shapes or a soft opacity function, then passes it to Make, which turns it into a
 * sprite. Later fills cover earlier ones, so the order of the calls is part of the picture.
 * Coordinates are pixels with y pointing up. Nothing is kept between calls: calling a maker again
 * draws its picture again.
 */
#include "art/sprites.h"

#include <algorithm>
#include <cmath>

#include "art/sdf_canvas.h"
#include "engine/math/mathf.h"

namespace haulhold {

using engine::Color;
using engine::Sprite;
using engine::Vector2;
using engine::Vector4;

namespace {

std::shared_ptr<const Sprite> Make(const char* name, SdfCanvas& canvas, float pixelsPerUnit = 100,
                                   Vector4 border = {}) {
  return canvas.ToSprite(name, pixelsPerUnit, border);
}

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Icons: a dark rim around the silhouette keeps them readable on any background.
void Rimmed(SdfCanvas& c, const SdfShape& silhouette, Color fill, float rim = 4) {
  // The grown shape goes down first, so only a band `rim` pixels wide stays visible around the
  // fill. A silhouette closer than that to the canvas edge would lose part of its rim.
  c.Fill(sdf::Grow(silhouette, rim), Darker(fill, 0.55f));
  c.Fill(silhouette, fill);
}

}  // namespace

std::shared_ptr<const Sprite> MakeRingSprite() {
  SdfCanvas c(128, 128);
  c.Fill(sdf::Outline(sdf::Circle({64, 64}, 53), 14), Color::white());
  // 128 pixels at 128 / 1.5 ≈ 85.3 per unit make 1.5 units; a new canvas size has to change here
  // too.
  return Make("ring", c, 128 / 1.5f);
}

// Depth comes from discs whose centres climb from y 64 to 66 to 67: the rim shows 6 pixels at the
// bottom but 2 at the top. The dark star lies 2 pixels below the light one as its shadow.
std::shared_ptr<const Sprite> MakeCoinSprite() {
  SdfCanvas c(128, 128);
  const Vector2 m{64, 64};
  const Color gold{1.0f, 0.78f, 0.16f, 1};
  c.Fill(sdf::Circle(m, 60), Color(0.80f, 0.48f, 0.05f, 1));       // rim
  c.Fill(sdf::Circle({64, 66}, 56), Color(0.96f, 0.62f, 0.08f, 1));  // edge
  c.Fill(sdf::Circle({64, 67}, 48), gold);                            // face
  c.Fill(sdf::Outline(sdf::Circle({64, 67}, 40), 3), Color(0.93f, 0.62f, 0.10f, 1));
  c.Fill(sdf::Star({64, 66}, 25, 11), Color(0.94f, 0.60f, 0.08f, 1));
  c.Fill(sdf::Star({64, 68}, 24, 10.5f), Color(1.0f, 0.93f, 0.55f, 1));
  // A glint across the upper left of the face.
  c.Fill(sdf::Intersect(sdf::Circle({64, 67}, 46), sdf::Subtract(sdf::Circle({56, 76}, 36), sdf::Circle({64, 66}, 36))),
         Color(1, 1, 1, 0.45f));
  return Make("coin", c);
}

std::shared_ptr<const Sprite> MakeGemSprite() {
  SdfCanvas c(128, 128);
  // Table, girdle corners, point.
  const Vector2 tl{38, 106}, tr{90, 106}, gl{10, 78}, gr{118, 78}, tip{64, 10};
  const Vector2 ml{46, 78}, mr{82, 78};
  // The six facets below share these corners and tile the silhouette exactly; move a corner only
  // through its named point, or this base colour shows through a gap.
  Rimmed(c, sdf::Polygon({tl, tr, gr, tip, gl}), Color(0.25f, 0.86f, 0.96f, 1), 4);
  c.Fill(sdf::Polygon({tl, tr, mr, ml}), Color(0.62f, 0.96f, 1.0f, 1));    // table
  c.Fill(sdf::Polygon({tl, ml, gl}), Color(0.42f, 0.92f, 1.0f, 1));        // left crown
  c.Fill(sdf::Polygon({tr, gr, mr}), Color(0.20f, 0.74f, 0.92f, 1));       // right crown
  c.Fill(sdf::Polygon({gl, ml, tip}), Color(0.22f, 0.78f, 0.95f, 1));      // left pavilion
  c.Fill(sdf::Polygon({ml, mr, tip}), Color(0.34f, 0.88f, 0.98f, 1));      // middle pavilion
  c.Fill(sdf::Polygon({mr, gr, tip}), Color(0.10f, 0.58f, 0.84f, 1));      // right pavilion
  c.Fill(sdf::Polygon({{44, 100}, {58, 100}, {50, 86}}), Color(1, 1, 1, 0.8f));  // sparkle
  return Make("gem", c);
}

std::shared_ptr<const Sprite> MakeCurrencySprite(CurrencyType type) {
  SdfCanvas c(128, 128);
  switch (type) {
    case CurrencyType::Wood: {
      const Color bark{0.66f, 0.38f, 0.18f, 1};
      SdfShape log = sdf::RoundedBox({54, 64}, {42, 26}, 24);
      SdfShape end = sdf::Circle({94, 64}, 27);
      // Log and end are grown as one union, so the rim runs round both with no dark seam where
      // they meet.
      c.Fill(sdf::Grow(sdf::Union(log, end), 4), Darker(bark, 0.55f));
      c.Fill(log, bark);
      c.Fill(sdf::RoundedBox({50, 74}, {30, 4}, 4), Darker(bark, 0.8f));  // grain
      c.Fill(sdf::RoundedBox({44, 56}, {24, 4}, 4), Darker(bark, 0.8f));
      c.Fill(end, Color(0.95f, 0.78f, 0.50f, 1));
      c.Fill(sdf::Outline(sdf::Circle({94, 64}, 16), 4), Color(0.82f, 0.58f, 0.32f, 1));
      c.Fill(sdf::Circle({94, 64}, 5), Color(0.82f, 0.58f, 0.32f, 1));
      return Make("icon_wood", c);
    }
    case CurrencyType::Stone: {
      SdfShape stone = sdf::Polygon({{22, 40}, {14, 72}, {40, 104}, {84, 110}, {114, 82}, {110, 38}, {70, 18}});
      Rimmed(c, stone, Color(0.62f, 0.66f, 0.72f, 1));
      c.Fill(sdf::Polygon({{30, 76}, {44, 98}, {82, 102}, {100, 80}, {66, 70}}), Color(0.80f, 0.83f, 0.88f, 1));
      c.Fill(sdf::Polygon({{66, 70}, {100, 80}, {106, 44}, {72, 28}}), Color(0.50f, 0.54f, 0.60f, 1));
      return Make("icon_stone", c);
    }
    case CurrencyType::Brick:
    // Any value without a case of its own gets the brick, so every path returns a sprite.
    default: {
      const Color front{0.86f, 0.34f, 0.22f, 1};
      SdfShape block = sdf::Polygon({{12, 30}, {12, 78}, {40, 100}, {116, 100}, {116, 52}, {88, 30}});
      // The front face is never drawn by itself: it is what the top and the side leave of this
      // fill.
      Rimmed(c, block, front);
      c.Fill(sdf::Polygon({{12, 78}, {40, 100}, {116, 100}, {88, 78}}), Color(0.97f, 0.55f, 0.40f, 1));  // top
      c.Fill(sdf::Polygon({{88, 30}, {88, 78}, {116, 100}, {116, 52}}), Color(0.68f, 0.24f, 0.16f, 1));  // side
      return Make("icon_brick", c);
    }
  }
}

std::shared_ptr<const Sprite> MakeButtonSprite() {
  SdfCanvas c(128, 128);
  c.Fill(sdf::RoundedBox({64, 60}, {62, 58}, 34), Color(0.76f, 0.76f, 0.78f, 1));  // the lip
  c.Fill(sdf::RoundedBox({64, 68}, {62, 58}, 34), Color::white());                  // the face
  // The face covers the lip but for its lowest 8 pixels (y 2 to 10). The face's lower corners end
  // at y 10 + 34 = 44 and the lip's upper ones start at 118 - 34 = 84, 44 below the canvas top, so
  // borders of 48 and 44 hold them; sideways they end at 36, within 40.
  return Make("button", c, 100, {40, 48, 40, 44});
}

std::shared_ptr<const Sprite> MakeRoundButtonSprite() {
  SdfCanvas c(128, 128);
  c.Fill(sdf::Circle({64, 59}, 57), Color(0.76f, 0.76f, 0.78f, 1));
  c.Fill(sdf::Circle({64, 67}, 57), Color::white());
  return Make("button_round", c);
}

std::shared_ptr<const Sprite> MakePillSprite() {
  SdfCanvas c(128, 64);
  c.Fill(sdf::RoundedBox({64, 32}, {62, 30}, 30), Color::white());
  // The caps are 30 in radius and end at x 32, just at the border. Top and bottom borders use up
  // the whole height of 64, so only the width has a middle to stretch.
  return Make("pill", c, 100, {32, 32, 32, 32});
}

std::shared_ptr<const Sprite> MakeKnobSprite() {
  SdfCanvas c(64, 64);
  // The shadow's centre is 4 pixels below the knob's. Its opacity is 0.3 up to 22 pixels out and
  // falls to 0 at 28.
  c.Soft([](Vector2 p) { return 0.3f * engine::Mathf::Clamp01((28 - (p - Vector2{32, 29}).magnitude()) / 6); },
         Color(0, 0, 0, 1));
  c.Fill(sdf::Circle({32, 33}, 26), Color::white());
  return Make("knob", c);
}

std::shared_ptr<const Sprite> MakePanelSprite() {
  SdfCanvas c(64, 64);
  c.Fill(sdf::RoundedBox({32, 32}, {30, 30}, 18), Color::white());
  return Make("panel", c, 100, {22, 22, 22, 22});
}

std::shared_ptr<const Sprite> MakePuffSprite() {
  SdfCanvas c(64, 64);
  // Three soft lobes make a cloud rather than a disc.
  const Vector2 lobes[] = {{26, 30}, {38, 34}, {32, 42}};
  const float radii[] = {16, 15, 12};
  c.Soft(
      [lobes, radii](Vector2 p) {
        float d = 1e9f;
        for (int i = 0; i < 3; ++i) d = std::min(d, (p - lobes[i]).magnitude() - radii[i]);
        // `d` is the distance to the nearest lobe's edge, negative inside. Opacity is 1 from 6
        // pixels inside, 0.5 on the edge and 0 from 6 outside, which still ends within the canvas,
        // so no side is cut straight.
        float t = engine::Mathf::Clamp01(0.5f - d / 12);
        return t * t * (3 - 2 * t);
      },
      Color::white());
  return Make("puff", c, 64 / 1.0f);
}

std::shared_ptr<const Sprite> MakeShadowSprite() {
  SdfCanvas c(64, 64);
  c.Soft(
      [](Vector2 p) {
        float t = engine::Mathf::Clamp01(1 - (p - Vector2{32, 32}).magnitude() / 30);
        // Halfway out, at 15 pixels, t is 0.5 and the opacity 0.4 × 0.5 = 0.2; it reaches 0 at 30,
        // before the canvas ends.
        return 0.4f * t * t * (3 - 2 * t);
      },
      Color(0, 0, 0, 1));
  return Make("shadow", c, 64 / 1.1f);
}

}  // namespace haulhold
