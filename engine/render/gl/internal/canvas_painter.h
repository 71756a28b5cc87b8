#pragma once
// Turns the graphics of a canvas into triangles: images (simple, sliced, filled) from
// their sprites, texts from the glyph atlas, each tinted by its colour and the canvas
// groups above it. Consecutive graphics that share a texture and a clip rectangle go in
// one draw. No GL here: the canvas pass uploads and draws what this builds.
#include <cstdint>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/gl/internal/glyph_atlas.h"
#include "engine/text/font_family.h"
#include "engine/ui/canvas_element.h"

namespace engine {
class Image;
class Text;
class Texture2D;
}  // namespace engine

namespace engine::gl {

struct CanvasVertex {
  float x, y, z;
  float u, v;  // images: 0..1; texts: atlas texels
  uint8_t r, g, b, a;
  float mode;  // 0 image, 1 text
};

struct CanvasDraw {
  const Texture2D* texture = nullptr;  // none: plain white
  bool clipped = false;
  Rect clip;  // screen pixels
  uint32_t first = 0, count = 0;
};

class CanvasPainter {
 public:
  // How a world-space canvas is seen, to rasterise its texts at the size they show.
  struct WorldView {
    Matrix4x4 viewProjection;
    Vector2 viewport;  // pixels
  };

  CanvasPainter(const FontFamily& fonts, GlyphAtlas& atlas) : fonts_(fonts), atlas_(atlas) {}

  void Clear();
  // Screen-space elements (positions are pixels), or world-space ones seen through `view`.
  void Paint(const std::vector<CanvasElement>& elements, const WorldView* view);

  const std::vector<CanvasVertex>& Vertices() const { return vertices_; }
  const std::vector<CanvasDraw>& Draws() const { return draws_; }
  // Glyphs that found no room in the atlas this frame.
  int MissingGlyphs() const { return missingGlyphs_; }

 private:
  struct Context {
    const CanvasElement* element;
    const Matrix4x4* toWorld;
    uint8_t r, g, b, a;
  };

  void PaintImage(const Image& image, const Context& c);
  void PaintText(const Text& text, const Context& c, const WorldView* view);
  void Begin(const Texture2D* texture, const CanvasElement& e, bool text);
  void Vertex(const Context& c, float x, float y, float u, float v, float mode);
  void Quad(const Context& c, Rect r, Rect uv, float mode);
  // A world position already placed (text snapped to the pixel grid).
  void RawVertex(const Context& c, Vector3 p, float u, float v, float mode);

  const FontFamily& fonts_;
  GlyphAtlas& atlas_;
  std::vector<CanvasVertex> vertices_;
  std::vector<CanvasDraw> draws_;
  const Texture2D* currentTexture_ = nullptr;
  int missingGlyphs_ = 0;
};

}  // namespace engine::gl
