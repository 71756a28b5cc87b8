// Value helpers: range mapping, parabolic arcs and abbreviated amounts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/culture.h"
#include "util/math_parabola.h"
#include "util/utilities.h"

namespace {

using haulhold::MathParabola;
using haulhold::Utilities;

TEST(Utilities, NormalizeDenormalizeAndRemap) {
  EXPECT_FLOAT_EQ(Utilities::Normalize(15, 10, 20), 0.5f);
  EXPECT_FLOAT_EQ(Utilities::Normalize(15, 10, 20, true), 0.5f);
  EXPECT_FLOAT_EQ(Utilities::Normalize(12, 10, 20, true), 0.8f);
  EXPECT_FLOAT_EQ(Utilities::Normalize(25, 10, 20), 1.5f);
  EXPECT_FLOAT_EQ(Utilities::Normalize(25, 10, 20, false, true), 1);
  EXPECT_FLOAT_EQ(Utilities::Normalize(5, 10, 20, false, true), 0);
  EXPECT_FLOAT_EQ(Utilities::Normalize(5, 10, 20, true, true), 1);

  // max comes before min; the fraction is not limited.
  EXPECT_FLOAT_EQ(Utilities::Denormalize(0.25f, 20, 10), 12.5f);
  // 10 + 2 · (20 − 10) = 30, beyond max.
  EXPECT_FLOAT_EQ(Utilities::Denormalize(2, 20, 10), 30);

  EXPECT_FLOAT_EQ(Utilities::Remap(0.5f, 0, 1, 10, 20), 15);
  // Without the last flag, Remap carries on past the target range: 10 + 2 · 10 = 30. With it, the
  // result stops at 20 or 10.
  EXPECT_FLOAT_EQ(Utilities::Remap(2, 0, 1, 10, 20), 30);
  EXPECT_FLOAT_EQ(Utilities::Remap(2, 0, 1, 10, 20, true), 20);
  EXPECT_FLOAT_EQ(Utilities::Remap(-1, 0, 1, 10, 20, true), 10);
  // The price tag's layout: n lines between 1 and 4, unclamped, so 0 extrapolates.
  EXPECT_NEAR(Utilities::Remap(0, 1, 4, 2.8f, 7.4f), 2.8f - 4.6f / 3, 1e-5f);
}

// The arc adds 4 · height · t · (1 − t) to the straight line's y. At t = 1.5 and height 2 that is
// 4 · 2 · 1.5 · (−0.5) = −6. The straight part is held at its ends, so x stays 10 while y goes on
// falling.
TEST(MathParabola, RisesToItsHeightMidwayAndSinksBeyondTheEnds) {
  const engine::Vector3 a(0, 0, 0), b(10, 0, 0);
  EXPECT_EQ(MathParabola::Parabola(a, b, 2, 0.5f), engine::Vector3(5, 2, 0));
  EXPECT_EQ(MathParabola::Parabola(a, b, 2, 1.5f), engine::Vector3(10, -6, 0));
  EXPECT_EQ(MathParabola::Parabola(a, b, 2, -0.5f), engine::Vector3(0, -6, 0));
  EXPECT_EQ(MathParabola::Parabola(a, b, 2, 1), b);
  // With ends of unequal height, the line gives 1 + 0.25 · 2 = 1.5 and the arc adds 4 · 0.25 ·
  // 0.75 = 0.75.
  EXPECT_EQ(MathParabola::Parabola(engine::Vector3(0, 1, 4), engine::Vector3(0, 3, 4), 1, 0.25f),
            engine::Vector3(0, 1.5f + 0.75f, 4));
  EXPECT_EQ(MathParabola::Parabola(engine::Vector2(0, 0), engine::Vector2(10, 0), 2, 0.5f), engine::Vector2(5, 2));
  EXPECT_EQ(MathParabola::Parabola(engine::Vector2(0, 0), engine::Vector2(10, 0), 2, 1.5f), engine::Vector2(10, -6));
}

struct AbbreviationCase {
  uint64_t value;
  const char* text;
};

// The separator is static state shared by the tests in this process, so it is fixed before each
// test and replaced afterwards, even when a check fails.
struct Abbreviation : ::testing::Test {
  void SetUp() override { engine::Culture::SetDecimalSeparator("."); }
  void TearDown() override { engine::Culture::SetDecimalSeparator(""); }
};

TEST_F(Abbreviation, AtMostThreeLeadingDigitsTruncatedWithAMagnitudeLetter) {
  // Each value is divided by 1000 until it drops below 1000, cut to three digits, and loses its
  // trailing zeros: 12345 becomes 12.345 and then 12.3k, while 1200 becomes 1.2k. The cases sit
  // around the points where the digit count or the letter changes.
  const AbbreviationCase cases[] = {
      {0, "0"},
      {7, "7"},
      {42, "42"},
      {999, "999"},
      {1000, "1k"},
      {1200, "1.2k"},
      {1999, "1.99k"},
      {9999, "9.99k"},
      {12345, "12.3k"},
      {123456, "123k"},
      {999999, "999k"},  // truncated, not rounded up to 1m
      {1234567, "1.23m"},
      {1150, "1.15k"},  // 1.15 is 1.1499999... as a double: the decimal rounding keeps it
      {2500000000ull, "2.5b"},
      {1000000000000ull, "1t"},
      {999999999999999ull, "999t"},
      {1000000000000000ull, "1"},  // past the letters: scaled, without one
  };
  // The value is added to the message because all cases fail on the same line.
  for (const AbbreviationCase& c : cases)
    EXPECT_EQ(Utilities::GetTranslatedValueWithAbreviation(c.value), c.text) << c.value;
}

// 123456 fills its three digits before the decimal point, so no separator appears whichever one is
// set.
TEST_F(Abbreviation, UsesTheUsersDecimalSeparator) {
  engine::Culture::SetDecimalSeparator(",");
  EXPECT_EQ(Utilities::GetTranslatedValueWithAbreviation(1200), "1,2k");
  EXPECT_EQ(Utilities::GetTranslatedValueWithAbreviation(123456), "123k");
}

}  // namespace
