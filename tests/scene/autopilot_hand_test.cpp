// The autopilot's hand: touches reach the game a reaction time late and a few pixels
// off, it says it is busy until a press has shown on the screen, and it knows only what
// the screen has shown.
#include "scene/autopilot_hand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "scene/scene_parts.h"
#include "tests/support/scene_harness.h"

namespace {

using engine::Vector2;
using engine::Vector3;

struct HandRig {
  HandRig() : h(Config()) {
    haulhold::AddGameCamera(h.scene(), h.scene().CreateObject("Character"));
    hand = &h.scene().CreateObject("Autopilot").AddComponent<haulhold::AutopilotHand>();
    h.Step();
  }
  static hh_test::HarnessConfig Config() {
    hh_test::HarnessConfig c;
    c.deltaTime = 1.0 / 32;
    c.seed = 5;
    return c;
  }

  hh_test::SceneHarness h;
  haulhold::AutopilotHand* hand;
};

TEST(AutopilotHand, APressReachesTheGameAReactionTimeLateAndAFewPixelsOff) {
  HandRig rig;
  const Vector2 at{500, 600};
  const double pressed = rig.h.scene().time().time;
  rig.hand->TouchDown(0, at);
  EXPECT_TRUE(rig.hand->Busy());
  ASSERT_TRUE(rig.h.StepUntil([&] { return rig.h.input().TouchCount() == 1; }, 32));
  const double seen = rig.h.scene().time().time - pressed;
  EXPECT_GE(seen, 0.25);
  EXPECT_LE(seen, 0.25 + 2.0 / 32) << "the frame it lands, and the next one's input";
  Vector2 landed = rig.h.input().GetTouch(0).position;
  EXPECT_LE(std::abs(landed.x - at.x), 8.0f);
  EXPECT_LE(std::abs(landed.y - at.y), 8.0f);
  EXPECT_FALSE(landed.x == at.x && landed.y == at.y) << "never pixel-exact";
  rig.h.Step();
  EXPECT_FALSE(rig.hand->Busy()) << "once the game has read it";

  // Moves do not hold the autopilot up, and each lands within the jitter, spread over it.
  float widest = 0;
  for (int i = 0; i < 64; ++i) {
    rig.hand->TouchMove(0, at);
    EXPECT_FALSE(rig.hand->Busy());
    rig.h.Step();
    if (rig.h.input().TouchCount() == 1) {
      Vector2 p = rig.h.input().GetTouch(0).position;
      EXPECT_LE(std::abs(p.x - at.x), 8.0f);
      EXPECT_LE(std::abs(p.y - at.y), 8.0f);
      widest = std::max(widest, std::abs(p.x - at.x));
    }
  }
  EXPECT_GT(widest, 4.0f);
}

TEST(AutopilotHand, AHandTakenAwayLetsGoAndWhatWasOnItsWayNeverLands) {
  HandRig rig;
  rig.hand->TouchDown(0, {500, 600});
  ASSERT_TRUE(rig.h.StepUntil([&] { return rig.h.input().TouchCount() == 1; }, 32));
  rig.hand->TouchUp(0, {500, 600});  // on its way when the hand goes
  rig.hand->TouchDown(1, {200, 200});
  rig.h.scene().Destroy(rig.hand->gameObject());
  rig.h.Step(16);
  EXPECT_EQ(rig.h.input().TouchCount(), 0) << "no finger left on the screen";
}

TEST(AutopilotHand, KnowsWhatTheScreenShowsAndRemembersIt) {
  HandRig rig;
  auto& seen = rig.h.scene().CreateObject("Seen");
  auto& unseen = rig.h.scene().CreateObject("Unseen");
  const Vector3 ahead{0, 0, 8}, behind{0, 0, -60};
  EXPECT_TRUE(rig.hand->OnScreen(ahead));
  EXPECT_FALSE(rig.hand->OnScreen(behind));
  EXPECT_FALSE(rig.hand->Knows(unseen, behind));
  EXPECT_TRUE(rig.hand->Knows(seen, ahead));
  EXPECT_TRUE(rig.hand->Knows(seen, behind)) << "seen once, it is remembered";
}

}  // namespace
