// Canvas graphics as triangles: fills, slices, tints and the pixel grid of texts.
#include "engine/render/gl/internal/canvas_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/platform/headless/driver.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using engine::Image;
using engine::Rect;
using engine::Vector2;
using engine::gl::CanvasPainter;
using engine::gl::CanvasVertex;

// Screen pixels: a canvas without a scaler on a 1000 x 1000 screen.
class CanvasPainterTest : public ::testing::Test {
 protected:
  // The driver is held by pointer because its configuration is filled in here, before it can be
  // built.
  CanvasPainterTest() {
    engine::headless::DriverConfig config;
    config.scene.screen = {1000, 1000, 96};
    driver = std::make_unique<engine::headless::Driver>(config);
    canvas = &driver->scene().CreateObject("canvas");
    canvas->AddComponent<engine::Canvas>();
  }

  // With both anchors and the pivot at the lower left, `r` is simply the box in its parent's
  // pixels, measured from the parent's lower left corner. The size delta is the full size because
  // the two anchors coincide. Without a parent the box lies directly on the canvas.
  engine::GameObject& Box(Rect r, engine::Transform* parent = nullptr) {
    engine::GameObject& o = driver->scene().CreateObject("box", parent ? parent : &canvas->transform());
    auto& rt = engine::RectTransform::Of(o);
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(r.size());
    rt.SetAnchoredPosition(r.position());
    return o;
  }

  // The step lets the frame's work run before the elements are collected. Clear() drops the
  // previous triangles, so a test can paint repeatedly and measure only the latest result.
  void Paint() {
    driver->Step();
    std::vector<engine::CanvasElement> elements;
    canvas->GetComponent<engine::Canvas>()->CollectElements(elements);
    painter.Clear();
    painter.Paint(elements, nullptr);
  }

  // The area the triangles cover (they never overlap).
  float Area() const {
    // Half the cross product of two edges for every three vertices: (0, 0), (10, 0), (0, 10) gives
    // 100 / 2 = 50. The absolute value makes the winding irrelevant.
    float area = 0;
    const auto& v = painter.Vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3)
      area += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) / 2;
    return area;
  }
  Rect Bounds() const {
    // The limits start inside out so that the first vertex sets all four. With no vertices the
    // size would come out negative, so this is only of use after something was painted.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const CanvasVertex& v : painter.Vertices()) {
      x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  std::unique_ptr<engine::headless::Driver> driver;
  engine::GameObject* canvas;
  // The fonts and the atlas must be declared before the painter, which is constructed from them.
  engine::FontFamily fonts = engine::FontFamily::LoadDejaVuSans();
  engine::gl::GlyphAtlas atlas{256, 64, 256};
  CanvasPainter painter{fonts, atlas};
};

TEST_F(CanvasPainterTest, FilledImagesCoverTheirAmountFromTheirOrigin) {
  auto& image = Box({100, 200, 400, 100}).AddComponent<Image>();
  image.type = Image::Type::Filled;
  // The box is 400 x 100 with its centre at (300, 250). A quarter across covers 100 x 100 = 10000,
  // and a quarter turn covers one quadrant of 200 x 50, which is also 10000. An empty `bounds`
  // skips the check of the edges. In the last case 0.6 of a turn is 216 degrees, 36 past the half,
  // which adds 5000 × tan 36° = 3633.
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Rect bounds;  // of the linear fills
    float area;
  } cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.25f, {100, 200, 100, 100}, 10000},
      {Image::FillMethod::Horizontal, 1, 0.25f, {400, 200, 100, 100}, 10000},
      {Image::FillMethod::Vertical, 1, 0.5f, {100, 250, 400, 50}, 20000},
      {Image::FillMethod::Radial360, 2, 0.25f, {300, 250, 200, 50}, 10000},  // top, clockwise: the upper right
      {Image::FillMethod::Radial360, 0, 0.5f, {100, 200, 200, 100}, 20000},  // bottom, clockwise: the left half
      // Past the left half, 36 degrees clockwise from the top: the edge is met tan 36° across.
      {Image::FillMethod::Radial360, 0, 0.6f, {}, 20000 + 10000 * 0.5f * std::tan(36 * 3.14159265f / 180)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    Paint();
    EXPECT_NEAR(Area(), c.area, 1);
    if (c.bounds.width > 0) {
      Rect b = Bounds();
      EXPECT_NEAR(b.x, c.bounds.x, 1e-3f);
      EXPECT_NEAR(b.y, c.bounds.y, 1e-3f);
      EXPECT_NEAR(b.width, c.bounds.width, 1e-3f);
      EXPECT_NEAR(b.height, c.bounds.height, 1e-3f);
    }
  }
  // The method is still Radial360 from the last case, so only the direction, origin and amount are
  // set.
  image.fillClockwise = false;
  image.fillOrigin = 2;
  image.SetFillAmount(0.25f);
  Paint();
  EXPECT_NEAR(Bounds().x, 100, 1e-3f) << "counter-clockwise from the top: the upper left";
  // An empty fill must give no triangles at all, not ones without area.
  image.SetFillAmount(0);
  Paint();
  EXPECT_TRUE(painter.Vertices().empty());
}

TEST_F(CanvasPainterTest, SlicedImagesKeepTheirBordersAndShrinkThemInSmallRectangles) {
  auto texture = std::make_shared<engine::Texture2D>(64, 64);
  // The borders are 16 pixels at the sides and 8 at the bottom and top. On the 64 x 64 texture
  // that is 16 / 64 = 0.25 across and 8 / 64 = 0.125 up.
  auto sprite = engine::Sprite::Create({"panel", texture, {}, {0.5f, 0.5f}, 100, {16, 8, 16, 8}});
  auto& image = Box({0, 0, 300, 100}).AddComponent<Image>();
  image.sprite = sprite;
  image.type = Image::Type::Sliced;
  Paint();
  const auto& v = painter.Vertices();
  // Three columns by three rows, each piece two triangles. It is an ASSERT because the lines below
  // index into the vertices.
  ASSERT_EQ(v.size(), 9u * 6);
  // The lower left corner piece: 16 x 8 pixels, a quarter of the texture across.
  EXPECT_FLOAT_EQ(v[2].x, 16);
  EXPECT_FLOAT_EQ(v[2].y, 8);
  EXPECT_FLOAT_EQ(v[2].u, 0.25f);
  EXPECT_FLOAT_EQ(v[2].v, 0.125f);
  EXPECT_NEAR(Area(), 300 * 100, 1e-2f);

  // Without the centre the piece of 268 x 84 is missing, which leaves 30000 - 22512 = 7488.
  image.fillCenter = false;
  Paint();
  EXPECT_EQ(painter.Vertices().size(), 8u * 6);
  EXPECT_NEAR(Area(), 300 * 100 - (300 - 32) * (100 - 16), 1e-2f);

  image.fillCenter = true;
  // The side borders want 16 + 16 = 32 pixels but only 16 are there, so each shrinks by half to 8.
  engine::RectTransform::Of(image.gameObject()).SetSizeDelta({16, 100});  // narrower than both borders
  Paint();
  EXPECT_FLOAT_EQ(painter.Vertices()[2].x, 8);
  EXPECT_NEAR(Area(), 16 * 100, 1e-2f);
}

TEST_F(CanvasPainterTest, GroupAlphaTintsAndTexturesOrMasksSplitTheDraws) {
  engine::GameObject& group = Box({0, 0, 1000, 1000});
  // The group's alpha multiplies that of the images below it, so `a` ends at 0.5 × 0.5 = 0.25.
  group.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  auto& a = Box({0, 0, 10, 10}, &group.transform()).AddComponent<Image>();
  a.color = engine::Color(1, 0, 0, 0.5f);
  Box({20, 0, 10, 10}, &group.transform()).AddComponent<Image>();  // no sprite: white, joins the draw
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  Box({40, 0, 10, 10}, &group.transform()).AddComponent<Image>().sprite =
      engine::Sprite::Create({"t", texture, {}, {0.5f, 0.5f}, 100, {}});
  // The mask has no graphic of its own. It only gives the image inside it a clip rectangle, which
  // keeps that image out of the earlier draws.
  engine::GameObject& mask = Box({100, 100, 50, 50}, &group.transform());
  mask.AddComponent<engine::RectMask2D>();
  Box({0, 0, 10, 10}, &mask.transform()).AddComponent<Image>();
  Paint();
  ASSERT_EQ(painter.Draws().size(), 3u);
  // Two images of six vertices each share the first draw, as neither has a texture or a mask.
  EXPECT_EQ(painter.Draws()[0].count, 12u);
  EXPECT_EQ(painter.Draws()[1].texture, texture.get());
  EXPECT_TRUE(painter.Draws()[2].clipped);
  EXPECT_EQ(painter.Draws()[2].clip, Rect(100, 100, 50, 50));
  const CanvasVertex& first = painter.Vertices()[0];
  // Alpha leaves the colour alone: red stays at 255, while 0.25 × 255 = 63.75 becomes 64.
  EXPECT_EQ(first.r, 255);
  EXPECT_EQ(first.a, 64);  // 0.5 × 0.5, rounded half to even
}

TEST_F(CanvasPainterTest, TextGlyphsLandOnWholePixelsAtTheirShownSize) {
  ASSERT_TRUE(fonts.IsLoaded());
  // The fractional position would put the glyphs between pixels if the painter did not snap them.
  engine::GameObject& box = Box({10.3f, 20.6f, 400, 100});
  // Font size 20 × 1.5 is shown at 30 pixels, the size at which the glyphs have to be rasterised
  // to stay sharp.
  box.transform().SetLocalScale({1.5f, 1.5f, 1});  // the canvas shows it half as large again
  auto& text = box.AddComponent<engine::Text>();
  text.text = "12.50%";
  text.fontSize = 20;
  text.color = engine::Color::white();
  Paint();
  const auto& v = painter.Vertices();
  ASSERT_EQ(v.size(), 6u * 6);  // six inked glyphs
  for (const CanvasVertex& p : v) {
    EXPECT_EQ(p.mode, 1);
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, std::round(p.y));
  }
  // Each quad is exactly its glyph's texels: rasterised at 30 pixels, drawn 1 : 1.
  EXPECT_FLOAT_EQ(v[2].x - v[0].x, v[2].u - v[0].u);
  EXPECT_FLOAT_EQ(v[1].y - v[0].y, v[0].v - v[1].v);
  float height = v[1].y - v[0].y;
  // About 30 × 0.73 = 21.9 pixels, with room for rounding and the edges of the glyph.
  EXPECT_NEAR(height, 30 * 0.73f, 3) << "the digits' height at 30 pixels per em";
}

TEST(GlyphAtlas, GrowsThenRefusesAndIsEmptiedBetweenFrames) {
  engine::FontFamily fonts = engine::FontFamily::LoadDejaVuSans();
  ASSERT_TRUE(fonts.IsLoaded());
  // The atlas starts 32 high and may grow to 64, as the check of its height below shows.
  engine::gl::GlyphAtlas atlas(128, 32, 64);
  const engine::gl::GlyphSlot* first = atlas.Get(*fonts.regular, 24, U'A');
  ASSERT_NE(first, nullptr);
  // The position is copied now, to be compared once the atlas has grown.
  int x = first->x, y = first->y;
  EXPECT_EQ(atlas.Get(*fonts.regular, 24, U'A'), first) << "found again, not drawn again";
  EXPECT_NE(atlas.Get(*fonts.regular, 25, U'A'), first) << "another size is another glyph";
  // A space still gets a slot, only one without width, so a caller can tell it from a refused
  // glyph, which is null.
  EXPECT_EQ(atlas.Get(*fonts.regular, 24, U' ')->width, 0);
  int placed = 0;
  // Stops at the first glyph that no longer fits, so `placed` counts those that did.
  for (char32_t c = U'B'; c <= U'Z' && atlas.Get(*fonts.regular, 24, c); ++c) ++placed;
  EXPECT_EQ(atlas.Height(), 64);
  EXPECT_TRUE(atlas.IsFull());
  EXPECT_GT(placed, 3);
  // Growing must neither move placed glyphs nor invalidate their slots, since vertices already
  // made from them keep the old texel positions.
  EXPECT_EQ(first->x, x);
  EXPECT_EQ(first->y, y);
  // Starting a frame empties the full atlas, so `first` is not read from here on. The Q then finds
  // room again.
  atlas.BeginFrame();
  EXPECT_FALSE(atlas.IsFull());
  EXPECT_EQ(atlas.GlyphCount(), 0u);
  EXPECT_NE(atlas.Get(*fonts.regular, 24, U'Q'), nullptr);
}

}  // namespace
