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
  return [corners](Vector2 p) {
    // Inside: the largest signed distance to an edge line; outside: the distance to
    // the polygon, so corners stay round-edged in the coverage.
    float inside = -1e9f, outside = 1e9f;
    bool out = false;
    for (size_t i = 0; i < corners.size(); ++i) {
      Vector2 a = corners[i], b = corners[(i + 1) % corners.size()];
      Vector2 e = b - a;
      float len = e.magnitude();
      Vector2 n = {e.y / len, -e.x / len};  // outward for a counter-clockwise polygon
      float side = Vector2::Dot(p - a, n);
      inside = std::max(inside, side);
      if (side > 0) out = true;
      float t = engine::Mathf::Clamp01(Vector2::Dot(p - a, e) / (len * len));
      outside = std::min(outside, (p - (a + e * t)).magnitude());
    }
    return out ? outside : inside;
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

SdfShape Intersect(SdfShape a, SdfShape b) {
  return [a, b](Vector2 p) { return std::max(a(p), b(p)); };
}

SdfShape Subtract(SdfShape a, SdfShape b) {
  return [a, b](Vector2 p) { return std::max(a(p), -b(p)); };
}

}  // namespace sdf

SdfCanvas::SdfCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), Color(1, 1, 1, 0)) {}

void SdfCanvas::Lay(int x, int y, Color c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  Color& d = pixels_[static_cast<size_t>(y * width_ + x)];
  float out = a + d.a * (1 - a);
  auto mix = [&](float src, float dst) { return (src * a + dst * d.a * (1 - a)) / out; };
  d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), out};
}

void SdfCanvas::Fill(const SdfShape& shape, Color color) {
  Fill(shape, [color](Vector2) { return color; });
}

void SdfCanvas::Fill(const SdfShape& shape, const std::function<Color(Vector2)>& paint) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Vector2 p = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      float c = Coverage(shape(p));
      if (c > 0) Lay(x, y, paint(p), c);
    }
}

void SdfCanvas::Soft(const std::function<float(Vector2)>& coverage, Color color) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Vector2 p = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      float c = engine::Mathf::Clamp01(coverage(p));
      if (c > 0) Lay(x, y, color, c);
    }
}

std::shared_ptr<engine::Texture2D> SdfCanvas::ToTexture(std::string name) const {
  std::vector<Color> bled = pixels_;
  std::vector<bool> known(bled.size());
  for (size_t i = 0; i < bled.size(); ++i) known[i] = bled[i].a > 0;
  // A few rings of bleeding cover what bilinear filtering reaches.
  for (int pass = 0; pass < 4; ++pass) {
    std::vector<bool> next = known;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        size_t i = static_cast<size_t>(y * width_ + x);
        if (known[i]) continue;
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
        if (n == 0) continue;
        bled[i] = {r / static_cast<float>(n), g / static_cast<float>(n), b / static_cast<float>(n), 0};
        next[i] = true;
      }
    known = std::move(next);
  }
  std::vector<engine::Color32> out(bled.size());
  std::transform(bled.begin(), bled.end(), out.begin(), [](Color c) { return engine::Color32::FromColor(c); });
  auto texture = std::make_shared<engine::Texture2D>();
  texture->SetName(std::move(name));
  texture->SetPixels(width_, height_, std::move(out));
  return texture;
}

}  // namespace haulhold
