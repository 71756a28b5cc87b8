// Rotations, interpolation, rounding and text in the game's conventions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "tests/engine/core/comma_locale.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Each component is checked on its own, so a failure names the axis that is off. The default 1e-4
// leaves room for float rounding in chained rotations.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAppliesZThenXThenY) {
  // Turning right about y takes forward to right; pitching about x takes forward down.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  // Rolling about z takes x to y, so the sign of all three axes is pinned down on its own before
  // the combined case below.
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
  // z first, then x, then y: (30, 40, 50) equals the product y * x * z.
  Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
  // No component is zero and no two are alike, so applying the three turns in another order gives
  // a visibly different result.
  Vector3 v{0.3f, -0.2f, 0.9f};
  // Rotated vectors are compared rather than quaternion components, because q and -q are the same
  // rotation with different numbers.
  ExpectNear(Quaternion::Euler(30, 40, 50) * v, composed * v);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}},
      {{0, -360, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      float d = std::fabs(e[i] - c.out[i]);
      // The distance is taken around the circle. If y = -360 reads back as 359.9999 where 0 is
      // expected, d is 359.9999, but 360 - d is only 0.0001, which passes.
      EXPECT_LT(std::min(d, 360.0f - d), 1e-3f) << "axis " << i << " of " << c.in.x << "," << c.in.y << "," << c.in.z;
      // The wrapped distance alone would accept an angle outside the range: reading -10 where 350
      // is expected gives d = 360 and a distance of 0. These two checks hold the result to 0 up
      // to, but not including, 360.
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
  }
}

TEST(Math, LookRotationPointsForwardAlongTheDirection) {
  Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}};
  for (Vector3 d : dirs) {
    Quaternion q = Quaternion::LookRotation(d, Vector3::up());
    // The directions are not of unit length, and the result must not depend on that, hence the
    // comparison with the normalised direction.
    ExpectNear(q * Vector3::forward(), d.normalized());
    EXPECT_GE((q * Vector3::up()).y, 0.0f) << "stays upright";
    // With no roll the local right axis stays level, whatever the pitch, so its y must be zero.
    EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f) << "no roll";
  }
  // A zero vector has no direction to look along. The exact comparison demands the identity
  // itself, not something close to it.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  // Straight up still gives a rotation that looks up.
  ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Math, LerpOfRotationsIsNormalisedAndTakesTheShortArc) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::Euler(0, 90, 0);
  Quaternion half = Quaternion::Lerp(a, b, 0.5f);
  // Blending the components alone shortens the quaternion: halfway between rotations 90 degrees
  // apart the squared length would be about 0.85. A value of 1 shows that the result was
  // normalised.
  EXPECT_NEAR(Quaternion::Dot(half, half), 1.0f, 1e-5f);
  EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
  // The same rotation with the opposite sign must not send the lerp the long way round.
  Quaternion negB{-b.x, -b.y, -b.z, -b.w};
  // The dot product of a and negB is about -0.71. Blended without flipping one sign, the halfway
  // point would read back as 225 degrees instead of 45.
  EXPECT_NEAR(Quaternion::Lerp(a, negB, 0.5f).eulerAngles().y, 45.0f, 1e-3f);
  // t is clamped.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Lerp(a, b, 2.0f), b), 0.0f, 1e-2f);
  // Normalised, not spherical: a fifth of the way from 0 to 90 degrees is about 17.08.
  EXPECT_NEAR(Quaternion::Lerp(a, b, 0.2f).eulerAngles().y, 17.08f, 0.05f);
}

TEST(Math, ScalarHelpersAtTheirWrapArounds) {
  using engine::Mathf::DeltaAngle;
  using engine::Mathf::MoveTowards;
  using engine::Mathf::PingPong;
  using engine::Mathf::Repeat;
  // The helper runs while the table is built, and the text repeats the call so that a failure
  // shows which row it came from.
  struct Case {
    const char* what;
    float got, want;
  };
  // Repeat folds into 0 up to but not including the length, so -90 becomes -90 + 360 = 270.
  // PingPong folds over twice the length and mirrors the upper half: 3 with length 2 gives 4 - 3 =
  // 1, and -3.5 becomes 0.5. DeltaAngle keeps +180 and not -180, so 181 turns into -179.
  const Case cases[] = {
      {"Repeat(725, 360)", Repeat(725, 360), 5},
      {"Repeat(-90, 360)", Repeat(-90, 360), 270},
      {"Repeat(360, 360)", Repeat(360, 360), 0},
      {"Repeat(-360, 360)", Repeat(-360, 360), 0},
      {"Repeat(-0.5, 2)", Repeat(-0.5f, 2), 1.5f},
      {"Repeat(5.5, 2.5)", Repeat(5.5f, 2.5f), 0.5f},
      {"PingPong(0, 2)", PingPong(0, 2), 0},
      {"PingPong(2, 2)", PingPong(2, 2), 2},
      {"PingPong(3, 2)", PingPong(3, 2), 1},
      {"PingPong(4, 2)", PingPong(4, 2), 0},
      {"PingPong(5.5, 2)", PingPong(5.5f, 2), 1.5f},
      {"PingPong(-1, 2)", PingPong(-1, 2), 1},
      {"PingPong(-3.5, 2)", PingPong(-3.5f, 2), 0.5f},
      {"DeltaAngle(10, 350)", DeltaAngle(10, 350), -20},
      {"DeltaAngle(350, 10)", DeltaAngle(350, 10), 20},
      {"DeltaAngle(0, 180)", DeltaAngle(0, 180), 180},
      {"DeltaAngle(0, -180)", DeltaAngle(0, -180), 180},
      {"DeltaAngle(0, 181)", DeltaAngle(0, 181), -179},
      {"DeltaAngle(0, 540)", DeltaAngle(0, 540), 180},
      {"DeltaAngle(-170, 170)", DeltaAngle(-170, 170), -20},
      {"DeltaAngle(1080, 0)", DeltaAngle(1080, 0), 0},
      {"DeltaAngle(90, -270)", DeltaAngle(90, -270), 0},
      {"MoveTowards(0, 10, 3)", MoveTowards(0, 10, 3), 3},
      {"MoveTowards(9, 10, 3)", MoveTowards(9, 10, 3), 10},
      {"MoveTowards(10, 0, 3)", MoveTowards(10, 0, 3), 7},
      {"MoveTowards(-2, -2, 1)", MoveTowards(-2, -2, 1), -2},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;

  // The target is 5 away (3, 4, 5), so a step of 2 covers two fifths of each component: 1.2 and
  // 1.6.
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2), {1.2f, 1.6f, 0});
  // Arriving must give the target bit for bit, so that callers can compare positions with ==.
  // Hence EXPECT_EQ here and below.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 5), (Vector3{3, 4, 0})) << "exactly there";
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 6), (Vector3{3, 4, 0})) << "no overshoot";
  // Start and target coincide, so the distance is zero; dividing by it to get a direction would
  // produce NaN.
  EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0), (Vector3{1, 1, 1}));
}

// Spherical interpolation and turning at a limited rate, the short way round (also when
// the target's quaternion has the other sign) and without passing the target.
TEST(Math, SlerpAndRotateTowardsTakeTheShortArcAndStopAtTheTarget) {
  auto Yaw = [](float y) { return Quaternion::Euler(0, y, 0); };
  Quaternion ninety = Yaw(90);
  // Negating all four components leaves the rotation as it is but makes its dot product with the
  // identity negative, which is what tempts an interpolation into the long way round.
  Quaternion negNinety{-ninety.x, -ninety.y, -ninety.z, -ninety.w};
  struct Case {
    const char* what;
    Quaternion got;
    float yaw;  // degrees about up, read back in 0..360
  };
  // Yaws follow from the signed short arc. From 350 to 30 is +40, so a quarter of it ends at 0;
  // from 0 to 190 is -170, so half of it ends at -85, read as 275. The pair 0.02 degrees apart is
  // there because the sine that spherical interpolation divides by is almost zero for it.
  const Case cases[] = {
      {"Slerp half", Quaternion::Slerp(Quaternion::identity(), ninety, 0.5f), 45},
      {"Slerp a fifth (spherical: 18, where Lerp gives 17.08)", Quaternion::Slerp(Quaternion::identity(), ninety, 0.2f),
       18},
      {"Slerp to 270 goes back through 315", Quaternion::Slerp(Quaternion::identity(), Yaw(270), 0.5f), 315},
      {"Slerp to the negated 90", Quaternion::Slerp(Quaternion::identity(), negNinety, 0.5f), 45},
      {"Slerp across 0", Quaternion::Slerp(Yaw(350), Yaw(30), 0.25f), 0},
      {"Slerp half of 170", Quaternion::Slerp(Quaternion::identity(), Yaw(170), 0.5f), 85},
      {"Slerp half of 190 goes back", Quaternion::Slerp(Quaternion::identity(), Yaw(190), 0.5f), 275},
      {"Slerp of nearly equal rotations", Quaternion::Slerp(Yaw(10), Yaw(10.02f), 0.5f), 10.01f},
      {"Slerp clamps t below", Quaternion::Slerp(Yaw(20), ninety, -1), 20},
      {"Slerp clamps t above", Quaternion::Slerp(Yaw(20), ninety, 2), 90},
      {"RotateTowards 30 of 90", Quaternion::RotateTowards(Quaternion::identity(), ninety, 30), 30},
      {"RotateTowards 270 turns back", Quaternion::RotateTowards(Quaternion::identity(), Yaw(270), 30), 330},
      {"RotateTowards the negated 90", Quaternion::RotateTowards(Quaternion::identity(), negNinety, 30), 30},
      {"RotateTowards across 0", Quaternion::RotateTowards(Yaw(350), Yaw(10), 5), 355},
      {"RotateTowards stops at the target", Quaternion::RotateTowards(Quaternion::identity(), ninety, 120), 90},
      {"RotateTowards by nothing", Quaternion::RotateTowards(Yaw(40), ninety, 0), 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This also fails for NaN, since no comparison with NaN holds.
    EXPECT_NEAR(Quaternion::Dot(c.got, c.got), 1, 1e-5f);
    // The angle between the rotations is measured, not the yaw, because a wanted yaw of 0 may read
    // back as 359.99. The yaw is only printed to help with a failure.
    EXPECT_LT(Quaternion::Angle(c.got, Yaw(c.yaw)), 0.02f) << "yaw " << c.got.eulerAngles().y;
  }
}

// std::round would take 2.5 to 3 and -0.5 to -1; here both go to the even neighbour, 2 and 0. The
// rows 2.4 and 2.6 show that other values still go to the nearest.
TEST(Math, RoundingTakesHalvesToTheEvenNeighbour) {
  struct Case {
    float in, out;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
  // Negative zero compares equal to 0, so the row for -0.5 holds whichever sign the zero has.
  for (const Case& c : cases) EXPECT_EQ(engine::Mathf::Round(c.in), c.out) << c.in;
  EXPECT_EQ(engine::Mathf::RoundToInt(3.5f), 4);
}

TEST(Math, MatrixInverseAndPointConversionRoundTrip) {
  // The scale differs per axis, so transposing the rotation part would not be enough to invert the
  // matrix.
  auto m = engine::Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  Vector3 p{0.5f, -1, 2};
  ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}

TEST(Math, ScreenIsPortraitWithTheOriginAtTheBottomLeft) {
  engine::Scene s;
  EXPECT_EQ(s.screen().width, 1080);
  EXPECT_EQ(s.screen().height, 1920);
  engine::Rect r{0, 0, 1080, 1920};
  EXPECT_TRUE(r.Contains({0, 0}));
  // The lower edges belong to the rectangle and the upper ones do not, so a point at exactly
  // (1080, 1920) is already outside.
  EXPECT_FALSE(r.Contains({1080, 1920}));
}

TEST(Format, InvariantNumbersAndPlaceholders) {
  EXPECT_EQ(engine::Format("Kovo - Commiting at frame {0}", 12), "Kovo - Commiting at frame 12");
  // A bare F means two decimals.
  EXPECT_EQ(engine::Format("{0:F}", 12.5f), "12.50");
  EXPECT_EQ(engine::Format("{0:F1}", 0.25), "0.2");  // printf rounding of the binary value
  // The text must come from the float itself: widened to double first, 0.1f would show its error
  // as 0.10000000149.
  EXPECT_EQ(engine::Format("{0}", 0.1f), "0.1");
  EXPECT_EQ(engine::Format("{1} {0}", "a", true), "True a");
  // Doubled braces stand for single ones. In the run of three closing braces the first ends the
  // placeholder and the other two make the literal one.
  EXPECT_EQ(engine::Format("{{IsDataNew = {0}}}", false), "{IsDataNew = False}");
  // The largest unsigned 64-bit value: it would turn into -1 through a signed type and lose its
  // last digit through a double.
  EXPECT_EQ(engine::Format("{0}", 18446744073709551615ull), "18446744073709551615");
  // A placeholder with no matching argument stays in the text as written.
  EXPECT_EQ(engine::Format("LEVEL {0} {5}", 3), "LEVEL 3 {5}");
}

TEST(Format, NumbersStayInvariantUnderTheUsersLocaleWithExactRounding) {
  // Kept in a named variable so that it lives until the end of the test and covers each call
  // below.
  hh_test::CommaLocale comma;
  char c[8];
  std::snprintf(c, sizeof c, "%.1f", 0.5);
  // An assertion that ends the test, because without a decimal comma in force the rows below would
  // prove nothing about the locale.
  ASSERT_STREQ(c, "0,5") << "the decimal comma is in force";

  // 0.35 is no tie: the nearest double lies slightly below it, so one decimal gives 0.3. 0.375 and
  // 0.0625 are exact in binary and do tie, giving 0.38 and 0.062.
  struct Case {
    const char* format;
    double value;
    const char* text;
  };
  // Fixed decimals round the binary value exactly: ties go to the even neighbour.
  const Case cases[] = {
      {"{0:F}", 1234.5, "1234.50"}, {"{0:F3}", -0.0625, "-0.062"}, {"{0:F0}", 2.5, "2"},
      {"{0:F0}", 3.5, "4"},         {"{0:F2}", 0.375, "0.38"},     {"{0:F1}", 0.35, "0.3"},
      {"{0}", 0.1, "0.1"},          {"{0:F}", 1e21, "1000000000000000000000.00"},
  };
  for (const Case& k : cases) EXPECT_EQ(engine::Format(k.format, k.value), k.text) << k.format << " " << k.value;
  EXPECT_EQ(engine::Format("{0:F}%", 12.5f), "12.50%");
  // An integer argument takes the fixed format too.
  EXPECT_EQ(engine::Format("{0:F}", 7), "7.00");
  EXPECT_EQ(engine::ToInvariant(1.5f), "1.5");
  EXPECT_EQ(engine::Format("{0:F}", std::nan("")), "NaN");
}

TEST(RandomGenerator, RangesAndSeeds) {
  engine::Random a(42), b(42), c(43);
  bool sawLow = false, differs = false;
  for (int i = 0; i < 2000; ++i) {
    // Integer ranges leave out the upper bound, so only 5, 6 and 7 may come up.
    int x = a.Range(5, 8);
    EXPECT_GE(x, 5);
    EXPECT_LT(x, 8);
    sawLow |= x == 5;
    EXPECT_EQ(x, b.Range(5, 8));
    differs |= x != c.Range(5, 8);
    float f = a.Range(0.8f, 1.5f);
    // The results are thrown away. The draws keep b and c at the same point in their sequences as
    // a; without them the comparison with b would fail from the next round on.
    b.Range(0.8f, 1.5f);
    c.Range(0.8f, 1.5f);
    EXPECT_GE(f, 0.8f);
    // Unlike the integer form, the float range may return its upper bound.
    EXPECT_LE(f, 1.5f);
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(differs);
  // An empty range gives its lower bound.
  EXPECT_EQ(a.Range(3, 3), 3);
  for (int i = 0; i < 100; ++i) EXPECT_LE(a.InsideUnitSphere().sqrMagnitude(), 1.0f);
}

}  // namespace
