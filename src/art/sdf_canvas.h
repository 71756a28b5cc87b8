#pragma once
// Draws pictures from signed distance shapes: each shape is a function giving, for a
// point in pixels (y up, as textures are stored), its distance to the shape's edge —
// negative inside. Coverage falls off over 1.5 pixels across the edge, so edges are
// smooth at any angle and no edge ever jumps from clear to solid between neighbours.
//
// A shape's distance never changes faster than the point moves (true distances, and
// the max, min and offsets of them, all are so). Fill relies on it: one distance at the
// middle of a block of pixels tells whether the whole block is clear or solid, so only
// the blocks along an edge are looked at pixel by pixel, with the very same result.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

namespace haulhold {

using SdfShape = std::function<float(engine::Vector2 p)>;

namespace sdf {
SdfShape Circle(engine::Vector2 centre, float radius);
// A rectangle of half size `half` with corners rounded by `radius`.
SdfShape RoundedBox(engine::Vector2 centre, engine::Vector2 half, float radius);
// A convex polygon, corners in either turn.
SdfShape Polygon(std::vector<engine::Vector2> corners);
// The stroke from `a` to `b` with round ends, `radius` thick on either side.
SdfShape Capsule(engine::Vector2 a, engine::Vector2 b, float radius);
// A five-pointed star, points `outer` from the centre, dents `inner`.
SdfShape Star(engine::Vector2 centre, float outer, float inner);
// The band of `width` around a shape's edge.
SdfShape Outline(SdfShape s, float width);
// The shape grown outwards by `by` (shrunk for negative values).
SdfShape Grow(SdfShape s, float by);
// The shape moved by `by`.
SdfShape Moved(SdfShape s, engine::Vector2 by);
SdfShape Union(SdfShape a, SdfShape b);
SdfShape Intersect(SdfShape a, SdfShape b);
SdfShape Subtract(SdfShape a, SdfShape b);
}  // namespace sdf

class SdfRaster;

// Records what is drawn on it; the pictures it gives are painted from that record the
// first time their pixels are read (a texture made deferred), so a picture that is
// never drawn on a screen costs only its recipe. The shapes, paints and coverages are
// kept until then: they must hold what they use (capture by value, never by reference).
class SdfCanvas {
 public:
  SdfCanvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Lays `color` over the picture where the shape covers it. Costs a look at each block
  // of pixels and at each pixel near the shape's edge.
  void Fill(const SdfShape& shape, engine::Color color);
  // The same with a colour that varies over the picture.
  void Fill(const SdfShape& shape, const std::function<engine::Color(engine::Vector2 p)>& paint);
  // Lays `color` with a coverage of its own (0..1) for soft pictures: smoke, shadows.
  // Asks every pixel.
  void Soft(const std::function<float(engine::Vector2 p)>& coverage, engine::Color color);

  // The picture drawn so far as a texture. Clear pixels take the colour of their painted
  // neighbours, so filtering at the edges never pulls in black.
  std::shared_ptr<engine::Texture2D> ToTexture(std::string name);
  // A sprite of the whole picture, its texture under the same name; `border` in pixels
  // (left, bottom, right, top) for sliced images.
  std::shared_ptr<const engine::Sprite> ToSprite(std::string name, float pixelsPerUnit = 100,
                                                 engine::Vector4 border = {});

 private:
  int width_, height_;
  std::vector<std::function<void(SdfRaster&)>> drawn_;
};

}  // namespace haulhold
