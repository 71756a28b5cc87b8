// The character core: states and their triggers, moving and turning only while
// running, the animation speed, and the reset at a level's spawn point.
#include "game/characters/character.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/physics/character_controller.h"
#include "tests/game/carrying/printers.h"
#include "tests/support/level_fixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using haulhold::Character;
using hh_test::Currency;
using hh_test::FractionType;

struct CharacterTest : ::testing::Test {
  hh_test::GameScene game;
  // Both references reach into `game`, so the order of these three members matters: the scene is
  // built first, then the character, then its animator.
  Character& character = *game.player;
  engine::Animator& animator = *character.ViewModule().animator;

  void SetUp() override {
    hh_test::LevelPlan level;
    // Spawning the level does not move the player here. The tests below still find it unturned in
    // spite of the yaw of 90; Reset() is what takes it to this point.
    level.spawnAt = {3, 0, 2};
    level.spawnYaw = 90;
    game.Spawn(level);
    game.h.Step(8);  // standing on the ground
  }
  float AnimationSpeed() const { return animator.GetFloat("Speed"); }
  Vector3 Velocity() const { return character.MovementModule().characterController->Velocity(); }
};

// The repeated calls are the point: entering the state the character is already in must not fire
// the trigger again, or the animation would be triggered anew on each request.
TEST_F(CharacterTest, EachStateFiresItsTriggerOnceOnEntering) {
  character.StartRun();
  character.StartRun();
  character.Dance();
  character.Stop();
  character.Stop();
  EXPECT_EQ(animator.FiredCount("Run"), 1);
  EXPECT_EQ(animator.FiredCount("Dance"), 1);
  EXPECT_EQ(animator.FiredCount("Idle"), 1);
  EXPECT_EQ(character.CurrentState(), Character::State::Idle);
}

TEST_F(CharacterTest, OnlyARunningCharacterMovesOrTurnsOrChangesItsAnimation) {
  // The first pass checks the idle character, the second the dancing one.
  for (bool dance : {false, true}) {
    if (dance) character.Dance();
    // A value that none of the moves would set, so any write to the animation speed shows.
    animator.SetFloat("Speed", 0.42f);
    const Vector3 at = character.transform().Position();
    character.Move({1, 0, 0});
    character.Rotate({1, 0, 0});
    EXPECT_EQ(character.transform().Position(), at);
    EXPECT_EQ(character.transform().Rotation(), Quaternion::identity());
    EXPECT_EQ(AnimationSpeed(), 0.42f);
  }
  character.StartRun();
  // The same request as above now has an effect, which proves that the state held it back and not
  // the steer.
  character.Move({1, 0, 0});
  EXPECT_GT(character.transform().Position().x, 0);
  EXPECT_EQ(AnimationSpeed(), 1);
}

TEST_F(CharacterTest, ASteerLongerThanOneRunsFasterButAnimatesAtFullSpeed) {
  struct Case {
    Vector3 direction;
    float speed;
    float animation;
  };
  character.StartRun();
  character.MovementModule().speed = 2;
  // With a speed of 2, a steer of length 0.5 runs at 1 and one of length 5, (3, 0, 4), at 10. The
  // animation follows the length up to 1 and stays there.
  for (Case c : {Case{{0.5f, 0, 0}, 1, 0.5f}, Case{{0, 0, 1}, 2, 1}, Case{{3, 0, 4}, 10, 1}}) {
    SCOPED_TRACE(c.speed);
    character.Move(c.direction);
    const Vector3 v = Velocity();
    // The vertical part is dropped, so falling or being held to the ground does not count as
    // running speed.
    EXPECT_NEAR(Vector3(v.x, 0, v.z).magnitude(), c.speed, 1e-4f);
    EXPECT_FLOAT_EQ(AnimationSpeed(), c.animation);
  }
}

TEST_F(CharacterTest, TurningTakesAFifthOfTheWayPerRequestAndAZeroSteerKeepsTheFacing) {
  character.StartRun();
  const Quaternion east = Quaternion::LookRotation({1, 0, 0});
  character.Rotate({1, 0, 0});
  // A fifth of the way along the chord from a quarter turn: 17.1 degrees.
  EXPECT_NEAR(Quaternion::Angle(character.transform().Rotation(), Quaternion::identity()), 17.09f, 0.05f);
  // Each request leaves about four fifths of the remaining angle, so after 40 more about a
  // hundredth of a degree is left. No frames run in between: the turn goes by requests, not by
  // time.
  for (int i = 0; i < 40; ++i) character.Rotate({1, 0, 0});
  EXPECT_LT(Quaternion::Angle(character.transform().Rotation(), east), 0.1f);

  // A zero steer has no direction to face, so it must change nothing with either setting. The loop
  // ends with `rotate` off, and the checks after it rely on that.
  for (bool rotate : {true, false}) {
    character.MovementModule().rotate = rotate;
    character.Rotate({0, 0, 0});
    character.MovementModule().LookAtNow({0, 0, 0});
    EXPECT_LT(Quaternion::Angle(character.transform().Rotation(), east), 0.1f);
  }
  character.Rotate({0, 0, 1});
  EXPECT_LT(Quaternion::Angle(character.transform().Rotation(), east), 0.1f) << "rotate is off";
  character.MovementModule().LookAtNow({0, 0, 1});
  EXPECT_LT(Quaternion::Angle(character.transform().Rotation(), Quaternion::identity()), 0.1f) << "at once, rotate or not";
}

TEST_F(CharacterTest, AResetStandsAtTheSpawnPointFacingItsWayWithNothingCarried) {
  for (Currency type : {Currency::Wood, Currency::Stone, Currency::Brick}) game.Carry(type);
  std::vector<int> carriedWhenTold;
  // Notes the count at the moment of the event. A single 0 shows that the event came once and
  // after the backpack was emptied; a listener told earlier would have read 3.
  character.ResourcesModule().OnBackpackChanged.Add(
      [&] { carriedWhenTold.push_back(character.ResourcesModule().Backpack()->CurrentItemsCount()); });
  character.Reset();
  EXPECT_EQ(character.transform().Position(), Vector3(3, 0, 2));
  EXPECT_LT(Quaternion::Angle(character.transform().Rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
  EXPECT_EQ(character.ResourcesModule().Backpack()->CurrentItemsCount(), 0);
  EXPECT_EQ(carriedWhenTold, std::vector<int>{0}) << "the HUD hears of the empty backpack";
  // The counts per kind are checked next to the total, as both have to be cleared.
  EXPECT_EQ(character.ResourcesModule().BackpackItemsCount(), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace
