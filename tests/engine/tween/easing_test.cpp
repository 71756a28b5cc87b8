// Easings, animation curves and gradients.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/gradient.h"

namespace {

using engine::Ease;

struct EaseCase {
  Ease ease;
  float quarter, half;
};

TEST(Ease, EveryEasingRunsFromZeroToOneThroughItsKnownShape) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.5f},
      {Ease::InQuad, 0.0625f, 0.25f},
      {Ease::OutQuad, 0.4375f, 0.75f},
      {Ease::InOutQuad, 0.125f, 0.5f},
      {Ease::InCubic, 0.015625f, 0.125f},
      {Ease::OutCubic, 0.578125f, 0.875f},
      {Ease::InOutCubic, 0.0625f, 0.5f},
      {Ease::InSine, 0.0761205f, 0.2928932f},
      {Ease::OutSine, 0.3826834f, 0.7071068f},
      {Ease::InOutSine, 0.1464466f, 0.5f},
      // The back family with the usual overshoot 1.70158 (1.70158 x 1.525 in and out).
      {Ease::OutBack, 0.8174097f, 1.0876975f},
      {Ease::InBack, -0.0641366f, -0.0876975f},
      {Ease::InOutBack, -0.0996818f, 0.5f},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(engine::Evaluate(c.ease, 0), 0, 1e-6f);
    EXPECT_NEAR(engine::Evaluate(c.ease, 1), 1, 1e-6f);
    EXPECT_NEAR(engine::Evaluate(c.ease, 0.25f), c.quarter, 1e-5f);
    EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.half, 1e-5f);
  }
  EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.6f), 1);  // it overshoots
  EXPECT_EQ(engine::Easing().GetEase(), Ease::OutQuad);
}

TEST(AnimationCurve, HermitePiecesThroughTheKeysHeldOutside) {
  engine::AnimationCurve line = engine::AnimationCurve::Linear(0, 0, 1, 2);
  EXPECT_NEAR(line.Evaluate(0.25f), 0.5f, 1e-6f);
  EXPECT_EQ(line.Evaluate(-1), 0);
  EXPECT_EQ(line.Evaluate(3), 2);

  // Flat tangents make the smoothstep 3s^2 - 2s^3; keys given out of order are sorted.
  engine::AnimationCurve s({{2, 10, 0, 0}, {0, 0, 0, 0}});
  EXPECT_NEAR(s.Evaluate(0.5f), 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
  EXPECT_NEAR(s.Evaluate(1), 5, 1e-5f);
  // Tangents shape the middle: leaving with slope 4 over a unit piece, h10 = 0.125 at s = 0.5.
  engine::AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 0, 0}});
  EXPECT_NEAR(steep.Evaluate(0.5f), 0.5f + 0.125f * 4, 1e-5f);
  // An infinite tangent holds the value (a step).
  engine::AnimationCurve step({{0, 1, 0, INFINITY}, {1, 3, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.9f), 1);
  EXPECT_EQ(engine::AnimationCurve().Evaluate(0.5f), 0);

  engine::Easing byCurve(s);
  EXPECT_NEAR(byCurve.Evaluate(1), 5, 1e-5f);
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparatelyAndHoldsTheEnds) {
  engine::Gradient g({{engine::Color::red(), 0}, {engine::Color::blue(), 1}}, {{1, 0}, {0, 0.5f}});
  engine::Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-6f);
  EXPECT_NEAR(mid.a, 0, 1e-6f);
  EXPECT_NEAR(g.Evaluate(0.25f).a, 0.5f, 1e-6f);
  EXPECT_EQ(g.Evaluate(-1), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(g.Evaluate(2), engine::Color(0, 0, 1, 0));
  EXPECT_EQ(engine::Gradient().Evaluate(0.3f), engine::Color::white());
}

}  // namespace
