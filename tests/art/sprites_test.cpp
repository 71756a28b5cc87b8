#include "art/sprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/texture2d.h"

namespace {

using engine::Texture2D;
using Type = haulhold::CurrencyType;

struct Picture {
  const char* name;
  std::function<std::shared_ptr<const engine::Sprite>()> make;
  bool soft;  // drawn soft all over, with no solid middle
};

const Picture kPictures[] = {
    {"ring", haulhold::MakeRingSprite, false},
    {"coin", haulhold::MakeCoinSprite, false},
    {"gem", haulhold::MakeGemSprite, false},
    {"icon_wood", [] { return haulhold::MakeCurrencySprite(Type::Wood); }, false},
    {"icon_stone", [] { return haulhold::MakeCurrencySprite(Type::Stone); }, false},
    {"icon_brick", [] { return haulhold::MakeCurrencySprite(Type::Brick); }, false},
    {"button", haulhold::MakeButtonSprite, false},
    {"button_round", haulhold::MakeRoundButtonSprite, false},
    {"pill", haulhold::MakePillSprite, false},
    {"knob", haulhold::MakeKnobSprite, false},
    {"panel", haulhold::MakePanelSprite, false},
    {"puff", haulhold::MakePuffSprite, true},
    {"shadow", haulhold::MakeShadowSprite, true},
};

int Alpha(const Texture2D& t, int x, int y) { return t.GetPixel(x, y).a; }

// Anti-aliased: no neighbours jump from clear to solid, edges have partly covered
// pixels, and nothing is cut off at the texture's border.
TEST(Sprites, EdgesAreSmoothAndInsideTheTexture) {
  for (const Picture& p : kPictures) {
    SCOPED_TRACE(p.name);
    auto sprite = p.make();
    ASSERT_TRUE(sprite && sprite->Texture());
    EXPECT_EQ(sprite->Name(), p.name);
    const Texture2D& t = *sprite->Texture();
    int w = t.Width(), h = t.Height();
    ASSERT_GE(w, 64);
    int partial = 0, solid = 0, hardSteps = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int a = Alpha(t, x, y);
        partial += a > 0 && a < 255;
        solid += a == 255;
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
          EXPECT_EQ(a, 0) << "at " << x << "," << y;
        }
        for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}})
          if (x + dx < w && y + dy < h) hardSteps += std::abs(a - Alpha(t, x + dx, y + dy)) == 255;
      }
    EXPECT_EQ(hardSteps, 0);
    EXPECT_GT(partial, w / 2);
    if (!p.soft) {
      EXPECT_GT(solid, w * h / 8) << "a solid body inside the smooth edge";
    }
  }
}

// Between the borders a sliced sprite repeats row by row and column by column, so
// stretching it keeps its corners and lip as drawn.
TEST(Sprites, SlicedSpritesRepeatBetweenTheirBorders) {
  std::vector<std::string> sliced;
  for (const Picture& p : kPictures) {
    auto sprite = p.make();
    engine::Vector4 border = sprite->Border();
    if (border.x == 0 && border.y == 0 && border.z == 0 && border.w == 0) continue;
    sliced.push_back(p.name);
    SCOPED_TRACE(p.name);
    const Texture2D& t = *sprite->Texture();
    int left = static_cast<int>(border.x), bottom = static_cast<int>(border.y);
    int right = t.Width() - static_cast<int>(border.z), top = t.Height() - static_cast<int>(border.w);
    ASSERT_LT(left, right);
    ASSERT_LE(bottom, top);
    int differ = 0;
    for (int y = 0; y < t.Height(); ++y)
      for (int x = left; x < right; ++x) differ += !(t.GetPixel(x, y) == t.GetPixel(left, y));
    for (int y = bottom; y < top; ++y)
      for (int x = 0; x < t.Width(); ++x) differ += !(t.GetPixel(x, y) == t.GetPixel(x, bottom));
    EXPECT_EQ(differ, 0);
  }
  EXPECT_EQ(sliced, (std::vector<std::string>{"button", "pill", "panel"})) << "the stretched interface sprites";
}

TEST(Sprites, RingIsAnEvenBandWithAClearMiddle) {
  auto ring = haulhold::MakeRingSprite();
  const Texture2D& t = *ring->Texture();
  EXPECT_NEAR(ring->Size().x, 1.5f, 1e-4f);
  int c = t.Width() / 2;
  EXPECT_EQ(Alpha(t, c, c), 0);
  // Solid at the middle of the band all the way round, clear well inside and outside it.
  for (int i = 0; i < 16; ++i) {
    float a = static_cast<float>(i) * 22.5f * engine::Mathf::Deg2Rad;
    auto at = [&](float r) {
      return Alpha(t, static_cast<int>(std::floor(64 + r * std::cos(a))), static_cast<int>(std::floor(64 + r * std::sin(a))));
    };
    EXPECT_EQ(at(53), 255) << i;
    EXPECT_EQ(at(40), 0) << i;
    EXPECT_EQ(at(63), 0) << i;
  }
}

}  // namespace
