/*
 * Builds simple meshes, textures and sprites in memory and assembles scene objects around them.
 * Box and Prism feed a local Builder, which settles the winding of each triangle and then hands
 * its arrays to a mesh, while Plane writes its four corners directly. The texture functions turn a
 * distance to the shape's edge into alpha, and the disc and rounded sprites wrap their results.
 * The object helpers create through the given scene and return a reference to what they made;
 * Label goes through Panel for its placement. Nothing is cached between calls.
 */
#include "app/scenes/scene_kit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace haulhold::scenes {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

namespace {

// Triangles share no corners: each one appends its own three vertices and colours, so neighbouring
// faces can differ in colour. A box therefore ends with 6 faces × 2 triangles × 3 = 36 vertices.
// vertices and colors must grow together, one colour per vertex.
struct Builder {
  std::vector<Vector3> vertices;
  std::vector<Color32> colors;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;

  // Winds the triangle clockwise as seen from the side `outward` points to.
  void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Color32 color) {
    // The cross product points to the side from which a, b, c run clockwise (Plane's corners, for
    // instance, give +y). When it points away from `outward`, swapping two corners turns the
    // triangle over, so callers may pass corners in either direction.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0) std::swap(b, c);
    for (Vector3 p : {a, b, c}) {
      // Read before the push, so the index is that of the vertex about to be added.
      triangles.push_back(static_cast<uint32_t>(vertices.size()));
      vertices.push_back(p);
      colors.push_back(color);
    }
  }
  // Cut along the a–c diagonal, so the corners must follow the outline in order; either direction
  // works, because each half is wound separately.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, Color32 color) {
    Triangle(a, b, c, outward, color);
    Triangle(a, c, d, outward, color);
  }
  // Moves the arrays into the mesh, so a Builder serves for one mesh only.
  std::shared_ptr<engine::Mesh> Make(const char* name) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors(std::move(colors));
    if (!uv.empty()) mesh->SetUv(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

// Alpha for a signed distance in pixels, positive inside the shape. The ramp is one pixel wide and
// centred on the edge: -0.5 gives 0, 0 gives 128 and 0.5 gives 255. The clamp keeps the value
// within a byte before the cast.
uint8_t Coverage(float distanceInside) { return static_cast<uint8_t>(std::lround(std::clamp(distanceInside + 0.5f, 0.0f, 1.0f) * 255)); }

}  // namespace

std::shared_ptr<engine::Mesh> Box(Vector3 size, Color32 color) {
  Builder b;
  Vector3 h = size * 0.5f;
  // One face per axis and sign. The face is spanned by the next two axes in cyclic order: with
  // size {2, 4, 6} and axis 1, c is (0, ±2, 0), du is (0, 0, 3) and dv is (1, 0, 0).
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      Vector3 n{};
      n[axis] = sign;
      Vector3 u{}, v{};
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      Vector3 c = Vector3::Scale(n, h);
      Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
      b.Quad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n, color);
    }
  return b.Make("box");
}

std::shared_ptr<engine::Mesh> Prism(int sides, float radius, float depth, Color32 top, Color32 side) {
  Builder b;
  // Point i of the rim at height y. With six sides the points are 60 degrees apart, and i = sides
  // comes back round to point 0, which closes the last side.
  auto rim = [&](int i, float y) {
    float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(sides);
    return Vector3{std::cos(a) * radius, y, std::sin(a) * radius};
  };
  for (int i = 0; i < sides; ++i) {
    Vector3 a = rim(i, 0), c = rim(i + 1, 0);
    b.Triangle({0, 0, 0}, a, c, Vector3::up(), top);
    // The midpoint of the rim edge, seen from the axis, points out of the side face; its length is
    // irrelevant, since Triangle uses only the sign.
    Vector3 out = (a + c) * 0.5f;
    b.Quad(a, c, rim(i + 1, -depth), rim(i, -depth), out, side);
  }
  return b.Make("prism");
}

std::shared_ptr<engine::Mesh> Plane(float size) {
  float h = size / 2;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetName("plane");
  mesh->SetVertices({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}});
  mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});  // clockwise seen from above
  return mesh;
}

std::shared_ptr<engine::Texture2D> DiscTexture(int size) {
  auto t = std::make_shared<engine::Texture2D>(size, size, Color32{255, 255, 255, 0});
  float r = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distances are measured from pixel centres, hence the half. For size 128 the corner pixel
      // lies about 89.8 from the centre, well beyond the radius of 64, so its alpha is 0.
      float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
      t->SetPixel(x, y, {255, 255, 255, Coverage(r - std::sqrt(dx * dx + dy * dy))});
    }
  t->SetName("disc");
  return t;
}

std::shared_ptr<engine::Texture2D> RoundedTexture(int size, int radius) {
  auto t = std::make_shared<engine::Texture2D>(size, size, Color32{255, 255, 255, 0});
  float rr = static_cast<float>(radius);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // The nearest point of the square inset by `radius`; a pixel inside that square has distance
      // 0 and is opaque. With size 96 and radius 32, pixel (0, 0) is about 44.5 from (32, 32) and
      // stays clear, while (0, 48) is 31.5 from the inset square and is opaque. The radius may be
      // at most half the size, or the clamp's bounds cross.
      float cx = std::clamp(px, rr, static_cast<float>(size) - rr), cy = std::clamp(py, rr, static_cast<float>(size) - rr);
      float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
      t->SetPixel(x, y, {255, 255, 255, Coverage(rr - d)});
    }
  t->SetName("rounded");
  return t;
}

std::shared_ptr<const engine::Sprite> DiscSprite() {
  return engine::Sprite::Create({"disc", DiscTexture(128), {}, {0.5f, 0.5f}, 100, {}});
}

std::shared_ptr<const engine::Sprite> RoundedSprite() {
  // Borders of 40 pixels contain the whole 32-pixel corner curve, leaving 96 - 80 = 16 pixels in
  // the middle to stretch.
  return engine::Sprite::Create({"rounded", RoundedTexture(96, 32), {}, {0.5f, 0.5f}, 100, {40, 40, 40, 40}});
}

std::shared_ptr<const engine::Sprite> RingSprite() {
  return engine::Sprite::Create({"ring", nullptr, {0, 0, 100, 100}, {0.5f, 0.5f}, 100, {}});
}

engine::GameObject& MeshObject(engine::Scene& scene, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material, Vector3 position, engine::Transform* parent) {
  engine::GameObject& o = scene.CreateObject(name, parent);
  o.transform().SetLocalPosition(position);
  o.AddComponent<engine::MeshFilter>(std::move(mesh));
  o.AddComponent<engine::MeshRenderer>(std::move(material));
  return o;
}

engine::GameObject& MainCamera(engine::Scene& scene, Vector3 position, Vector3 target, float fieldOfView) {
  engine::GameObject& o = scene.CreateObject("Main Camera");
  o.SetTag("MainCamera");
  o.transform().SetPosition(position);
  // Must follow SetPosition: the direction to the target depends on where the camera stands.
  o.transform().LookAt(target);
  auto& camera = o.AddComponent<engine::Camera>();
  camera.SetFieldOfView(fieldOfView);
  camera.SetNearClipPlane(0.3f);
  camera.SetFarClipPlane(500);
  return o;
}

engine::GameObject& ScreenCanvas(engine::Scene& scene, const std::string& name) {
  engine::GameObject& o = scene.CreateObject(name);
  o.AddComponent<engine::Canvas>();
  auto& scaler = o.AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = {1080, 1920};
  scaler.matchWidthOrHeight = 0.5f;
  return o;
}

engine::GameObject& Panel(engine::Scene& scene, engine::Transform& parent, const std::string& name, Vector2 anchor,
                          Vector2 position, Vector2 size) {
  engine::GameObject& o = scene.CreateObject(name, &parent);
  auto& rt = engine::RectTransform::Of(o);
  // Anchors and pivot coincide, so `position` runs from a point of the parent to the same point of
  // the panel: anchor {1, 1} with {-20, -20} sets the top right corner 20 units in from the
  // parent's.
  rt.SetAnchorMin(anchor);
  rt.SetAnchorMax(anchor);
  rt.SetPivot(anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return o;
}

engine::Text& Label(engine::Scene& scene, engine::Transform& parent, const std::string& text, int fontSize,
                    engine::Color color, Vector2 anchor, Vector2 position, Vector2 size, engine::FontStyle style) {
  engine::GameObject& o = Panel(scene, parent, text, anchor, position, size);
  auto& t = o.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.fontStyle = style;
  t.color = color;
  t.alignment = engine::TextAnchor::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

}  // namespace haulhold::scenes
