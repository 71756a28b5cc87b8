#include "art/sdf_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/color32.h"

namespace haulhold {

using engine::Color;
using engine::Vector2;

namespace {
constexpr float kEdge = 1.5f;  // pixels over which coverage falls from 1 to 0
// Coverage is 0 from this distance outwards and 1 from its negative inwards.
constexpr float kReach = kEdge / 2;
// Blocks are decided with this much to spare, far more than a distance's rounding.
constexpr float kSlack = 0.01f;
constexpr int kFirstBlock = 16;

float Coverage(float distance) { return engine::Mathf::Clamp01(0.5f - distance / kEdge); }
}  // namespace

namespace sdf {

SdfShape Circle(Vector2 c, float r) {
  return [c, r](Vector2 p) { return (p - c).magnitude() - r; };
}

SdfShape RoundedBox(Vector2 c, Vector2 half, float r) {
  return [c, half, r](Vector2 p) {
    Vector2 q = {std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    Vector2 outside = {std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - r;
  };
}

SdfShape Polygon(std::vector<Vector2> corners) {
  // Turn the corners clockwise-free: make sure the inside lies to the left of each edge.
  float area = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vector2& a = corners[i];
    const Vector2& b = corners[(i + 1) % corners.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(corners.begin(), corners.end());
  struct Edge {
    Vector2 a, e, n;  // from a along e; n its outward normal
    float lengthSquared;
  };
  std::vector<Edge> edges;
  for (size_t i = 0; i < corners.size(); ++i) {
    Vector2 a = corners[i], b = corners[(i + 1) % corners.size()];
    Vector2 e = b - a;
    float len = e.magnitude();
    edges.push_back({a, e, {e.y / len, -e.x / len}, len * len});  // outward for a counter-clockwise polygon
  }
  return [edges](Vector2 p) {
    // Inside: the largest signed distance to an edge line; outside: the distance to
    // the polygon, so corners stay round-edged in the coverage.
    float inside = -1e9f;
    for (const Edge& g : edges) inside = std::max(inside, Vector2::Dot(p - g.a, g.n));
    if (inside <= 0) return inside;
    float outside = 1e9f;
    for (const Edge& g : edges) {
      float t = engine::Mathf::Clamp01(Vector2::Dot(p - g.a, g.e) / g.lengthSquared);
      outside = std::min(outside, (p - (g.a + g.e * t)).sqrMagnitude());
    }
    return std::sqrt(outside);
  };
}

SdfShape Capsule(Vector2 a, Vector2 b, float radius) {
  Vector2 e = b - a;
  float lengthSquared = std::max(e.sqrMagnitude(), 1e-12f);
  return [a, e, lengthSquared, radius](Vector2 p) {
    float t = engine::Mathf::Clamp01(Vector2::Dot(p - a, e) / lengthSquared);
    return (p - (a + e * t)).magnitude() - radius;
  };
}

SdfShape Star(Vector2 c, float outer, float inner) {
  std::vector<Vector2> points;
  for (int i = 0; i < 10; ++i) {
    float a = (90.0f + 36.0f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
    float r = i % 2 == 0 ? outer : inner;
    points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  // A star is not convex: the union of the five convex kites around the middle.
  std::vector<SdfShape> kites;
  for (int i = 0; i < 10; i += 2)
    kites.push_back(Polygon({c, points[static_cast<size_t>((i + 9) % 10)], points[static_cast<size_t>(i)],
                             points[static_cast<size_t>(i + 1)]}));
  return [kites](Vector2 p) {
    float d = 1e9f;
    for (const SdfShape& k : kites) d = std::min(d, k(p));
    return d;
  };
}

SdfShape Outline(SdfShape s, float width) {
  return [s, width](Vector2 p) { return std::fabs(s(p)) - width * 0.5f; };
}

SdfShape Grow(SdfShape s, float by) {
  return [s, by](Vector2 p) { return s(p) - by; };
}

SdfShape Moved(SdfShape s, Vector2 by) {
  return [s, by](Vector2 p) { return s(p - by); };
}

SdfShape Union(SdfShape a, SdfShape b) {
  return [a, b](Vector2 p) { return std::min(a(p), b(p)); };
}

SdfShape Intersect(SdfShape a, SdfShape b) {
  return [a, b](Vector2 p) { return std::max(a(p), b(p)); };
}

SdfShape Subtract(SdfShape a, SdfShape b) {
  return [a, b](Vector2 p) { return std::max(a(p), -b(p)); };
}

}  // namespace sdf

// The pixels themselves, painted when a picture is first read.
class SdfRaster {
 public:
  SdfRaster(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), Color(1, 1, 1, 0)) {}

  void Fill(const SdfShape& shape, Color color);
  void Fill(const SdfShape& shape, const std::function<Color(Vector2)>& paint);
  void Soft(const std::function<float(Vector2)>& coverage, Color color);
  // The picture with its clear pixels bled (on the raster itself, which changes nothing
  // for later fills: a clear pixel's colour does not show through).
  std::vector<engine::Color32> Pixels();

 private:
  void Lay(int x, int y, Color c, float coverage);
  // The square block of `size` pixels at (x, y), clipped to the picture.
  template <class Paint>
  void FillBlock(const SdfShape& shape, const Paint& paint, int x, int y, int size);
  template <class Paint>
  void FillAll(const SdfShape& shape, const Paint& paint);

  int width_, height_;
  std::vector<Color> pixels_;  // straight alpha
};

void SdfRaster::Lay(int x, int y, Color c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  Color& d = pixels_[static_cast<size_t>(y * width_ + x)];
  if (a == 1) {  // what the blend below gives for it, exactly
    d = {c.r, c.g, c.b, 1};
    return;
  }
  float out = a + d.a * (1 - a);
  auto mix = [&](float src, float dst) { return (src * a + dst * d.a * (1 - a)) / out; };
  d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), out};
}

void SdfRaster::Fill(const SdfShape& shape, Color color) {
  FillAll(shape, [color](Vector2) { return color; });
}

void SdfRaster::Fill(const SdfShape& shape, const std::function<Color(Vector2)>& paint) { FillAll(shape, paint); }

template <class Paint>
void SdfRaster::FillAll(const SdfShape& shape, const Paint& paint) {
  for (int y = 0; y < height_; y += kFirstBlock)
    for (int x = 0; x < width_; x += kFirstBlock) FillBlock(shape, paint, x, y, kFirstBlock);
}

template <class Paint>
void SdfRaster::FillBlock(const SdfShape& shape, const Paint& paint, int x0, int y0, int size) {
  int x1 = std::min(x0 + size, width_), y1 = std::min(y0 + size, height_);
  if (size > 1) {
    // Every pixel's middle lies within `reach` of the block's middle.
    Vector2 middle = {static_cast<float>(x0 + x1) * 0.5f, static_cast<float>(y0 + y1) * 0.5f};
    float reach = Vector2{static_cast<float>(x1 - x0 - 1), static_cast<float>(y1 - y0 - 1)}.magnitude() * 0.5f;
    float d = shape(middle);
    if (d - reach >= kReach + kSlack) return;  // clear
    if (d + reach <= -kReach - kSlack) {       // solid
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          Lay(x, y, paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 1);
      return;
    }
    int half = size / 2;
    for (int y = y0; y < y1; y += half)
      for (int x = x0; x < x1; x += half) FillBlock(shape, paint, x, y, half);
    return;
  }
  Vector2 p = {static_cast<float>(x0) + 0.5f, static_cast<float>(y0) + 0.5f};
  float c = Coverage(shape(p));
  if (c > 0) Lay(x0, y0, paint(p), c);
}

void SdfRaster::Soft(const std::function<float(Vector2)>& coverage, Color color) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Vector2 p = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      float c = engine::Mathf::Clamp01(coverage(p));
      if (c > 0) Lay(x, y, color, c);
    }
}

std::vector<engine::Color32> SdfRaster::Pixels() {
  std::vector<Color>& bled = pixels_;
  const size_t count = bled.size();
  std::vector<uint8_t> known(count);
  for (size_t i = 0; i < count; ++i) known[i] = bled[i].a > 0;
  auto clearNeighbours = [&](size_t i, std::vector<size_t>& out, std::vector<uint8_t>& queued) {
    int x = static_cast<int>(i % static_cast<size_t>(width_)), y = static_cast<int>(i / static_cast<size_t>(width_));
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
      size_t j = static_cast<size_t>(ny * width_ + nx);
      if (!known[j] && !queued[j]) {
        queued[j] = 1;
        out.push_back(j);
      }
    }
  };
  // A few rings of bleeding cover what bilinear filtering reaches. Each ring is the clear
  // pixels beside painted ones, each the mean of its painted neighbours.
  std::vector<size_t> ring, grown;
  std::vector<uint8_t> queued(count);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      size_t i = static_cast<size_t>(y * width_ + x);
      if (known[i]) continue;
      bool beside = (x + 1 < width_ && known[i + 1]) || (x > 0 && known[i - 1]) ||
                    (y + 1 < height_ && known[i + static_cast<size_t>(width_)]) ||
                    (y > 0 && known[i - static_cast<size_t>(width_)]);
      if (beside) {
        queued[i] = 1;
        ring.push_back(i);
      }
    }
  for (int pass = 0; pass < 4 && !ring.empty(); ++pass) {
    for (size_t i : ring) {
      int x = static_cast<int>(i % static_cast<size_t>(width_)), y = static_cast<int>(i / static_cast<size_t>(width_));
      float r = 0, g = 0, b = 0;
      int n = 0;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
        size_t j = static_cast<size_t>(ny * width_ + nx);
        if (!known[j]) continue;
        r += bled[j].r, g += bled[j].g, b += bled[j].b;
        ++n;
      }
      bled[i] = {r / static_cast<float>(n), g / static_cast<float>(n), b / static_cast<float>(n), 0};
    }
    for (size_t i : ring) known[i] = 1;
    grown.clear();
    for (size_t i : ring) clearNeighbours(i, grown, queued);
    std::swap(ring, grown);
  }
  // Runs of one colour (solid fills, the untouched clear) convert once.
  std::vector<engine::Color32> out(count);
  for (size_t i = 0; i < count; ++i)
    out[i] = i > 0 && bled[i] == bled[i - 1] ? out[i - 1] : engine::Color32::FromColor(bled[i]);
  return out;
}

SdfCanvas::SdfCanvas(int width, int height) : width_(width), height_(height) {}

void SdfCanvas::Fill(const SdfShape& shape, Color color) {
  drawn_.push_back([shape, color](SdfRaster& r) { r.Fill(shape, color); });
}

void SdfCanvas::Fill(const SdfShape& shape, const std::function<Color(Vector2)>& paint) {
  drawn_.push_back([shape, paint](SdfRaster& r) { r.Fill(shape, paint); });
}

void SdfCanvas::Soft(const std::function<float(Vector2)>& coverage, Color color) {
  drawn_.push_back([coverage, color](SdfRaster& r) { r.Soft(coverage, color); });
}

std::shared_ptr<engine::Texture2D> SdfCanvas::ToTexture(std::string name) {
  return engine::Texture2D::CreateDeferred(std::move(name), width_, height_,
                                           [drawn = drawn_, width = width_, height = height_] {
                                             SdfRaster raster(width, height);
                                             for (const auto& draw : drawn) draw(raster);
                                             return raster.Pixels();
                                           });
}

std::shared_ptr<const engine::Sprite> SdfCanvas::ToSprite(std::string name, float pixelsPerUnit,
                                                      engine::Vector4 border) {
  engine::SpriteSettings s;
  s.texture = ToTexture(name);
  s.name = std::move(name);
  s.pixelsPerUnit = pixelsPerUnit;
  s.border = border;
  return engine::Sprite::Create(std::move(s));
}

}  // namespace haulhold
