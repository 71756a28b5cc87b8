#include "art/sdf_canvas.h"

#include <gtest/gtest.h>

#include "engine/math/mathf.h"

namespace {

using engine::Color;
using engine::Vector2;
namespace sdf = haulhold::sdf;

// Fill decides whole blocks where it can; it must lay exactly what asking every pixel
// lays (Soft with the same coverage), over something already drawn, on a picture whose
// sides are no multiple of a block.
TEST(SdfCanvas, FillLaysWhatAskingEveryPixelLays) {
  struct Case {
    const char* what;
    haulhold::SdfShape shape;
  };
  const Case cases[] = {
      {"circle over the border", sdf::Circle({90, 10}, 30)},
      {"dot below a pixel", sdf::Circle({40.3f, 20.7f}, 0.3f)},
      {"thin ring", sdf::Outline(sdf::Circle({50, 35}, 25), 1)},
      {"everything", sdf::RoundedBox({50, 35}, {200, 200}, 10)},
      {"triangle", sdf::Polygon({{5, 5}, {95, 20}, {30, 66}})},
      {"star", sdf::Star({50, 35}, 30, 12)},
      {"stroke", sdf::Capsule({12, 60}, {80, 14}, 6)},
      {"dot of a stroke", sdf::Capsule({30, 30}, {30, 30}, 9)},
      {"crescent", sdf::Subtract(sdf::Circle({45, 35}, 28), sdf::Circle({58, 40}, 24))},
      {"lens", sdf::Intersect(sdf::Circle({40, 35}, 25), sdf::Circle({60, 35}, 25))},
      {"two boxes grown", sdf::Grow(sdf::Union(sdf::RoundedBox({25, 20}, {15, 8}, 4),
                                               sdf::RoundedBox({70, 50}, {20, 12}, 12)), 3)},
  };
  const Color beneath(0, 0, 1, 0.5f), over(1, 0.5f, 0.25f, 0.8f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    haulhold::SdfCanvas fast(100, 70), every(100, 70);
    for (haulhold::SdfCanvas* canvas : {&fast, &every}) canvas->Fill(sdf::Circle({20, 50}, 12), beneath);
    fast.Fill(c.shape, over);
    every.Soft([&](Vector2 p) { return engine::Mathf::Clamp01(0.5f - c.shape(p) / 1.5f); }, over);
    EXPECT_EQ(fast.ToTexture("fast")->Pixels(), every.ToTexture("every")->Pixels());
  }
}

}  // namespace
