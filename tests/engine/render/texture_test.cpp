/*
 * Checks deferred textures, which know their size from the start and call a painter function when
 * pixels are first needed. Reads and writes both trigger the painting, and the result is kept, so
 * the painter runs once. A painter that returns the wrong number of pixels leaves the texture
 * clear and logs an error, while a missing painter or a negative width yields no texture.
 */
#include "engine/render/texture2d.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

using engine::Color32;
using engine::Texture2D;

// A deferred texture tells its size at once and paints on the first read only.
TEST(Texture2D, ADeferredTexturePaintsOnceOnTheFirstRead) {
  int painted = 0;
  const std::vector<Color32> pixels = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}};
  // The painter captures by reference and runs later, so `painted` and `pixels` must still be
  // alive at the first read.
  auto texture = Texture2D::CreateDeferred("flag", 2, 2, [&] {
    ++painted;
    return pixels;
  });
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Name(), "flag");
  EXPECT_EQ(texture->Width(), 2);
  EXPECT_EQ(texture->Height(), 2);
  const uint64_t version = texture->Version();
  EXPECT_FALSE(texture->IsPainted());
  EXPECT_EQ(painted, 0);
  EXPECT_EQ(texture->GetPixel(1, 0), (Color32{0, 255, 0, 255}));
  EXPECT_TRUE(texture->IsPainted());
  EXPECT_EQ(texture->Pixels(), pixels);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(texture->Version(), version) << "painting is no change a backend must upload again";
  // A write before any read paints first, so the rest of the picture is kept.
  auto written = Texture2D::CreateDeferred("written", 2, 2, [&] { return pixels; });
  written->SetPixel(0, 0, {1, 2, 3, 4});
  EXPECT_EQ(written->GetPixel(0, 0), (Color32{1, 2, 3, 4}));
  EXPECT_EQ(written->GetPixel(1, 1), (Color32{9, 9, 9, 9}));
}

TEST(Texture2D, ADeferredTextureThatMiscountsReadsAsClearAndSaysSo) {
  engine::LogCapture log;
  // Three pixels for a 2 by 2 texture, one short of the four needed; none of the three is used.
  auto texture = Texture2D::CreateDeferred("short", 2, 2, [] { return std::vector<Color32>(3, {255, 255, 255, 255}); });
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Pixels(), std::vector<Color32>(4, Color32{0, 0, 0, 0}));
  EXPECT_EQ(log.Count("short", engine::LogLevel::Error), 1);
}

TEST(Texture2D, ADeferredTextureIsRefusedWithoutAPainterOrASize) {
  engine::LogCapture log;
  EXPECT_EQ(Texture2D::CreateDeferred("blank", 4, 4, nullptr), nullptr);
  EXPECT_EQ(Texture2D::CreateDeferred("inside out", -1, 4, [] { return std::vector<Color32>(); }), nullptr);
  EXPECT_EQ(log.Count("blank", engine::LogLevel::Error), 1);
  EXPECT_EQ(log.Count("inside out", engine::LogLevel::Error), 1);
}

}  // namespace
