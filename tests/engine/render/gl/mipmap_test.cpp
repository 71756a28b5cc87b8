// Mipmaps are made on the CPU, level by level down to one pixel.
#include <gtest/gtest.h>

#include "engine/render/gl/internal/gpu_cache.h"

namespace {

using engine::Color32;
using engine::gl::HalveForMipmap;

TEST(Mipmaps, EachLevelIsTheRoundedMeanOfTheTwoByTwoAbove) {
  // 4 × 2, rows from the bottom.
  const std::vector<Color32> pixels = {{0, 0, 0, 0},       {255, 255, 255, 255}, {10, 20, 30, 40}, {10, 20, 30, 40},
                                       {255, 0, 0, 255},   {0, 255, 0, 255},     {10, 20, 30, 40}, {11, 21, 31, 41}};
  // Each result covers two columns of both rows: pixel 0 is the mean of indices 0, 1, 4 and 5,
  // pixel 1 that of 2, 3, 6 and 7.
  auto level = HalveForMipmap(pixels, 4, 2);
  ASSERT_EQ(level.width, 2);
  ASSERT_EQ(level.height, 1);
  EXPECT_EQ(level.pixels[0], Color32(128, 128, 64, 191));  // (510 + 2) / 4, (255 + 2) / 4, (765 + 2) / 4
  EXPECT_EQ(level.pixels[1], Color32(10, 20, 30, 40));     // (41 + 2) / 4 rounds down again
}

TEST(Mipmaps, LevelsShrinkToOnePixelWhateverTheShape) {
  struct Case {
    int width, height;
    std::vector<std::pair<int, int>> sizes;
  };
  // A side of 1 stays 1 while the other goes on halving, and an odd side rounds down, so 3 × 3
  // goes straight to 1 × 1.
  const Case cases[] = {{8, 2, {{4, 1}, {2, 1}, {1, 1}}}, {1, 4, {{1, 2}, {1, 1}}}, {3, 3, {{1, 1}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // With one colour throughout, every mean must equal it, so a read outside the image or a wrong
    // divisor would show.
    std::vector<Color32> pixels(static_cast<size_t>(c.width * c.height), Color32(200, 100, 50, 255));
    int w = c.width, h = c.height;
    for (auto [expectW, expectH] : c.sizes) {
      auto level = HalveForMipmap(pixels, w, h);
      EXPECT_EQ(std::make_pair(level.width, level.height), std::make_pair(expectW, expectH));
      ASSERT_EQ(level.pixels.size(), static_cast<size_t>(expectW * expectH));
      for (const Color32& p : level.pixels) EXPECT_EQ(p, Color32(200, 100, 50, 255));
      // Each level is made from the one before, not from the full image.
      pixels = level.pixels;
      w = level.width;
      h = level.height;
    }
  }
}

}  // namespace
