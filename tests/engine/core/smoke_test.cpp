/*
 * Steps an empty scene three times; frames count from 0.
 */
#include <gtest/gtest.h>

#include "engine/platform/headless/driver.h"

TEST(Smoke, Runs) {
  engine::headless::Driver d;
  d.RunFrames(3);
  EXPECT_EQ(d.scene().time().frameCount, 2);
}
