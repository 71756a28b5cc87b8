/*
 * Paint walks the canvas elements in order, skips what cannot show, and hands each image or text
 * to its own routine, which works out rectangles in canvas units. Vertex turns their corners into
 * world positions in one shared list. Begin must run before any vertex is added, since it opens or
 * continues the draw whose count RawVertex raises. Draws therefore cover back-to-back ranges of
 * the list, in painting order. Until Clear, further Paint calls append.
 */
#include "engine/render/gl/internal/canvas_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/color32.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/text/text_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::gl {

namespace {

// The canvas's reference pixels per unit: sprite borders in pixels become canvas units
// by it.
constexpr float kReferencePixelsPerUnit = 100;

// Turns the sprite's pixel rectangle into texture fractions: (64, 0, 32, 32) in a 128 by 64
// texture gives (0.5, 0, 0.25, 0.5). Without a sprite or a texture of real size it returns the
// whole 0..1 range, which also avoids dividing by zero.
Rect SpriteUv(const Sprite* sprite) {
  if (!sprite || !sprite->Texture() || sprite->Texture()->Width() <= 0 || sprite->Texture()->Height() <= 0)
    return {0, 0, 1, 1};
  float w = static_cast<float>(sprite->Texture()->Width()), h = static_cast<float>(sprite->Texture()->Height());
  const Rect& r = sprite->TextureRect();
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

// Shrinks the rectangle to the sprite's aspect and centres it, cutting whichever side is too long.
// A 200 by 100 rectangle with a square sprite becomes 100 by 100, moved 50 to the right. Empty
// heights return it unchanged, as they cannot be divided by.
Rect Fit(Rect r, const Sprite* sprite) {
  if (!sprite || sprite->TextureRect().height <= 0 || r.height <= 0) return r;
  float aspect = sprite->TextureRect().width / sprite->TextureRect().height;
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
  }
  float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// The same fractions of two rectangles.
Rect Sub(Rect r, float x0, float y0, float x1, float y1) {
  return {r.x + r.width * x0, r.y + r.height * y0, r.width * (x1 - x0), r.height * (y1 - y0)};
}

// The point where the ray from the middle of the unit square (-1..1) at `degrees`
// clockwise from the top meets the square's edge.
Vector2 SquareEdge(float degrees) {
  float a = degrees * 3.14159265358979f / 180.0f;
  Vector2 d{std::sin(a), std::cos(a)};
  // Dividing by the larger component pushes it to 1 or -1, so 45 degrees gives the corner (1, 1)
  // and 30 degrees about (0.58, 1). Sine and cosine are never both 0, so neither is the divisor.
  float m = std::max(std::abs(d.x), std::abs(d.y));
  return {d.x / m, d.y / m};
}

}  // namespace

void CanvasPainter::Clear() {
  vertices_.clear();
  draws_.clear();
  currentTexture_ = nullptr;
  missingGlyphs_ = 0;
}

// Continues the last draw when texture and clip agree, otherwise opens one at the current end of
// the vertex list. Only the last draw is looked at, because joining an earlier one would change
// what lies on top. Clip rectangles are compared only when clipping is on.
void CanvasPainter::Begin(const Texture2D* texture, const CanvasElement& e, bool text) {
  // A text samples only the atlas: it may join whatever image draw runs.
  if (text && !draws_.empty()) texture = draws_.back().texture;
  bool same = !draws_.empty() && draws_.back().texture == texture && draws_.back().clipped == e.clipped &&
              (!e.clipped || draws_.back().clip == e.clipRect);
  if (same) return;
  CanvasDraw d;
  d.texture = texture;
  d.clipped = e.clipped;
  d.clip = e.clipRect;
  d.first = static_cast<uint32_t>(vertices_.size());
  draws_.push_back(d);
}

void CanvasPainter::RawVertex(const Context& c, Vector3 p, float u, float v, float mode) {
  vertices_.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a, mode});
  draws_.back().count++;
}

void CanvasPainter::Vertex(const Context& c, float x, float y, float u, float v, float mode) {
  RawVertex(c, c.toWorld->MultiplyPoint3x4({x, y, 0}), u, v, mode);
}

void CanvasPainter::Quad(const Context& c, Rect r, Rect uv, float mode) {
  // Empty rectangles add nothing, so callers can pass border pieces of zero width without a test.
  if (r.width <= 0 || r.height <= 0) return;
  Vertex(c, r.xMin(), r.yMin(), uv.xMin(), uv.yMin(), mode);
  Vertex(c, r.xMin(), r.yMax(), uv.xMin(), uv.yMax(), mode);
  Vertex(c, r.xMax(), r.yMax(), uv.xMax(), uv.yMax(), mode);
  Vertex(c, r.xMax(), r.yMax(), uv.xMax(), uv.yMax(), mode);
  Vertex(c, r.xMax(), r.yMin(), uv.xMax(), uv.yMin(), mode);
  Vertex(c, r.xMin(), r.yMin(), uv.xMin(), uv.yMin(), mode);
}

void CanvasPainter::Paint(const std::vector<CanvasElement>& elements, const WorldView* view) {
  for (const CanvasElement& e : elements) {
    Color color = e.graphic->color;
    color.a *= e.alpha;
    // A fully transparent graphic adds no vertices and does not split the draw running before it.
    if (color.a <= 0.0f) continue;
    if (e.clipped && (e.clipRect.width <= 0 || e.clipRect.height <= 0)) continue;
    Color32 c32 = Color32::FromColor(color);
    const Matrix4x4& toWorld = e.rect->transform().LocalToWorldMatrix();
    Context c{&e, &toWorld, c32.r, c32.g, c32.b, c32.a};
    if (auto* image = dynamic_cast<const Image*>(e.graphic))
      PaintImage(*image, c);
    else if (auto* text = dynamic_cast<const Text*>(e.graphic))
      PaintText(*text, c, view);
  }
}

void CanvasPainter::PaintImage(const Image& image, const Context& c) {
  const Sprite* sprite = image.sprite.get();
  const Texture2D* texture = sprite ? sprite->Texture().get() : nullptr;
  Begin(texture, *c.element, false);
  Rect rect = c.element->rect->Rect();
  Rect uv = SpriteUv(sprite);

  if (image.type == Image::Type::Sliced && sprite) {
    const Vector4& b = sprite->Border();  // left, bottom, right, top in sprite pixels
    const Rect& px = sprite->TextureRect();
    if (px.width > 0 && px.height > 0) {
      // With 100 reference pixels and a sprite of 50 pixels per unit, a 10-pixel border becomes 20
      // canvas units.
      float toUnits = kReferencePixelsPerUnit / sprite->PixelsPerUnit();
      float l = b.x * toUnits, bo = b.y * toUnits, r = b.z * toUnits, t = b.w * toUnits;
      // Borders larger than the rectangle shrink together.
      if (l + r > rect.width && l + r > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // middle column has no width.
        float k = rect.width / (l + r);
        l *= k;
        r *= k;
      }
      if (bo + t > rect.height && bo + t > 0) {
        float k = rect.height / (bo + t);
        bo *= k;
        t *= k;
      }
      float xs[4] = {rect.xMin(), rect.xMin() + l, rect.xMax() - r, rect.xMax()};
      float ys[4] = {rect.yMin(), rect.yMin() + bo, rect.yMax() - t, rect.yMax()};
      // Texture cuts use the sprite's own border pixels, not the scaled ones, so a shrunken corner
      // still shows its whole picture, squeezed. Sub then maps these fractions into the texture.
      float us[4] = {0, b.x / px.width, 1 - b.z / px.width, 1};
      float vs[4] = {0, b.y / px.height, 1 - b.w / px.height, 1};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          if (i == 1 && j == 1 && !image.fillCenter) continue;
          Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
          Quad(c, piece, Sub(uv, us[i], vs[j], us[i + 1], vs[j + 1]), 0);
        }
      return;
    }
  }

  if (image.preserveAspect && image.type != Image::Type::Sliced) rect = Fit(rect, sprite);
  if (image.type != Image::Type::Filled) {
    Quad(c, rect, uv, 0);
    return;
  }

  float amount = image.FillAmount();
  if (amount <= 0) return;
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal: {
      bool fromRight = image.fillOrigin == static_cast<int>(Image::OriginHorizontal::Right);
      // The same fractions cut the rectangle and its texture, so the picture is uncovered instead
      // of squeezed. An amount of 0.25 from the right keeps 0.75..1.
      float x0 = fromRight ? 1 - amount : 0, x1 = fromRight ? 1 : amount;
      Quad(c, Sub(rect, x0, 0, x1, 1), Sub(uv, x0, 0, x1, 1), 0);
      return;
    }
    case Image::FillMethod::Vertical: {
      bool fromTop = image.fillOrigin == static_cast<int>(Image::OriginVertical::Top);
      float y0 = fromTop ? 1 - amount : 0, y1 = fromTop ? 1 : amount;
      Quad(c, Sub(rect, 0, y0, 1, y1), Sub(uv, 0, y0, 1, y1), 0);
      return;
    }
    case Image::FillMethod::Radial360: {
      if (amount >= 1) {
        Quad(c, rect, uv, 0);
        return;
      }
      // Start direction of each origin, in degrees clockwise from the top.
      static constexpr float kStart[] = {180, 90, 0, 270};  // bottom, right, top, left
      float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
      float sweep = amount * 360 * (image.fillClockwise ? 1 : -1);
      // The fan's rim: the ends of the sweep and every square corner between them.
      std::vector<float> angles{start};
      // From the top with amount 0.5 clockwise, the sweep is 0 to 180, the corners at 45 and 135
      // fall inside it, and the fan gets three triangles. Without those corners a triangle's outer
      // side would cut straight across them.
      float end = start + sweep;
      float lo = std::min(start, end), hi = std::max(start, end);
      // Starts lie in 0..270 and the sweep stays under 360 either way, so the ends lie between
      // -360 and 630. Corners from -315 to 765 cover that range.
      for (int k = -4; k <= 8; ++k) {
        float corner = 45.0f + 90.0f * static_cast<float>(k);
        if (corner > lo && corner < hi) angles.push_back(corner);
      }
      angles.push_back(end);
      if (sweep > 0)
        std::sort(angles.begin(), angles.end());
      else
        std::sort(angles.begin(), angles.end(), std::greater<float>());
      angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
      // Maps the -1..1 square onto the rectangle and its texture together. Angles are thus
      // measured in the square: 45 degrees hits the corner of a 200 by 100 rectangle too.
      auto at = [&](Vector2 q, float& x, float& y, float& u, float& v) {
        float fx = (q.x + 1) / 2, fy = (q.y + 1) / 2;
        x = rect.x + rect.width * fx;
        y = rect.y + rect.height * fy;
        u = uv.x + uv.width * fx;
        v = uv.y + uv.height * fy;
      };
      float cx, cy, cu, cv;
      at({0, 0}, cx, cy, cu, cv);
      for (size_t i = 0; i + 1 < angles.size(); ++i) {
        float x0, y0, u0, v0, x1, y1, u1, v1;
        at(SquareEdge(angles[i]), x0, y0, u0, v0);
        at(SquareEdge(angles[i + 1]), x1, y1, u1, v1);
        Vertex(c, cx, cy, cu, cv, 0);
        Vertex(c, x0, y0, u0, v0, 0);
        Vertex(c, x1, y1, u1, v1, 0);
      }
      return;
    }
  }
}

// Lays the text out in canvas units at its font size, but fetches glyph bitmaps at the size they
// cover on the screen and scales them back by `unit`. The layout is given no screen size, so line
// breaks do not depend on the zoom.
void CanvasPainter::PaintText(const Text& text, const Context& c, const WorldView* view) {
  const Font* font = fonts_.For(text.fontStyle);
  if (!font || text.text.empty() || text.fontSize <= 0) return;
  const Matrix4x4& m = *c.toWorld;
  Rect rect = c.element->rect->Rect();

  // Device pixels per canvas unit where the text shows.
  float pixelsPerUnit;
  if (view) {
    const auto& w = c.element->worldCorners;
    auto toScreen = [&](Vector3 p) {
      Vector4 clip = view->viewProjection * Vector4(p.x, p.y, p.z, 1);
      float iw = clip.w != 0 ? 1 / clip.w : 0;
      return Vector2{clip.x * iw * view->viewport.x / 2, clip.y * iw * view->viewport.y / 2};
    };
    // These two corners are taken as the ends of a side as long as the rectangle's height, so the
    // ratio is pixels per unit along it.
    float shown = Vector2::Distance(toScreen(w[0]), toScreen(w[1]));
    pixelsPerUnit = rect.height > 0 ? shown / rect.height : 1;
  } else {
    pixelsPerUnit = Vector3{m.m[1][0], m.m[1][1], m.m[1][2]}.magnitude();
  }
  // The negated test also catches NaN, which is not greater than 0 either.
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return;
  // Font size 20 at 1.5 pixels per unit asks for 30-pixel glyphs, and `unit` is then 2/3.
  int pixelSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit)), 4, 256);
  // Canvas units per glyph pixel.
  float unit = static_cast<float>(text.fontSize) / static_cast<float>(pixelSize);

  float wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap ? rect.width : 0;
  TextLayout layout = LayOutText(*font, text.text, static_cast<float>(text.fontSize), text.lineSpacing, wrap);
  PlaceInRect(layout, *font, rect, text.alignment, text.verticalOverflow == VerticalWrapMode::Truncate);

  // On an unrotated screen canvas each glyph lands on whole pixels: crisp at any scale.
  bool snap = !view && std::abs(m.m[0][1]) < 1e-4f && std::abs(m.m[1][0]) < 1e-4f && m.m[0][0] > 0 && m.m[1][1] > 0;
  Begin(nullptr, *c.element, true);
  for (const LaidOutLine& line : layout.lines) {
    for (size_t i = line.first; i < line.first + line.count; ++i) {
      const LaidOutGlyph& g = layout.glyphs[i];
      const GlyphSlot* slot = atlas_.Get(*font, pixelSize, g.codepoint);
      // The glyph keeps its place in the line, and the rest of the text is still drawn.
      if (!slot) {
        ++missingGlyphs_;
        continue;
      }
      if (slot->width == 0) continue;
      float x0 = line.left + g.x + static_cast<float>(slot->left) * unit;
      float y1 = line.baseline + static_cast<float>(slot->top) * unit;
      // In atlas texels, not fractions, so the vertices do not depend on the atlas's height, which
      // can change.
      float u0 = static_cast<float>(slot->x), u1 = static_cast<float>(slot->x + slot->width);
      float v0 = static_cast<float>(slot->y), v1 = static_cast<float>(slot->y + slot->height);  // v0 is the top row
      if (snap) {
        Vector3 p = m.MultiplyPoint3x4({x0, y1, 0});
        // Rounds the top-left corner after the transform and takes the size from the bitmap, so
        // one texel covers one canvas pixel.
        float px = std::round(p.x), py = std::round(p.y);
        float w = static_cast<float>(slot->width), h = static_cast<float>(slot->height);
        RawVertex(c, {px, py - h, p.z}, u0, v1, 1);
        RawVertex(c, {px, py, p.z}, u0, v0, 1);
        RawVertex(c, {px + w, py, p.z}, u1, v0, 1);
        RawVertex(c, {px + w, py, p.z}, u1, v0, 1);
        RawVertex(c, {px + w, py - h, p.z}, u1, v1, 1);
        RawVertex(c, {px, py - h, p.z}, u0, v1, 1);
      } else {
        float x1 = x0 + static_cast<float>(slot->width) * unit;
        float y0 = y1 - static_cast<float>(slot->height) * unit;
        Vertex(c, x0, y0, u0, v1, 1);
        Vertex(c, x0, y1, u0, v0, 1);
        Vertex(c, x1, y1, u1, v0, 1);
        Vertex(c, x1, y1, u1, v0, 1);
        Vertex(c, x1, y0, u1, v1, 1);
        Vertex(c, x0, y0, u0, v1, 1);
      }
    }
  }
}

}  // namespace engine::gl
