/*
 * Tests a character's parts and poses by stepping a headless scene and reading the local rotations
 * of named parts. Figure builds the character and starts the scene; the tests then drive its
 * animator with the Speed value and the Run, Dance and Idle triggers. A settled pose is judged
 * half a second or more after its trigger, once blending is over. Steps move the whole scene on,
 * so each measurement continues where the last one ended.
 */
#include "art/character_rig.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "art/characters.h"
#include "engine/render/mesh_renderer.h"
#include "tests/art/art_scene.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Stands off the origin and turned by 40 degrees, so a check that confuses world and local space
// does not pass by luck. Its pointers lead into the scene of the base's driver and are good for as
// long as the figure lives.
struct Figure : art_test::ArtScene {
  Figure() {
    root = &scene().CreateObject("Player");
    root->transform().SetPosition({3, 0, 4});
    root->transform().SetRotation(Quaternion::Euler(0, 40, 0));
    look = haulhold::AddCharacterLook(*root, art, 2);
    scene().Start();
  }
  // Dereferences what Find returns, so the path has to exist.
  engine::Transform& Part(const char* path) { return *root->transform().Find(path); }
  // The largest turn of a part away from its rest over `seconds`, in degrees.
  float Swing(const char* path, float seconds) {
    // Steps the scene itself: 2 seconds are 128 steps, and everything else in the scene moves on
    // as well. The angle has no sign, so forward and backward swings count alike.
    engine::Transform& t = Part(path);
    float most = 0;
    for (int i = 0; i < static_cast<int>(seconds * 64); ++i) {
      driver.Step();
      most = std::max(most, Quaternion::Angle(Quaternion::identity(), t.LocalRotation()));
    }
    return most;
  }
  engine::GameObject* root;
  haulhold::CharacterLook look;
};

TEST(CharacterLook, HasItsPartsInTeamColourAndTheHolderFacingBack) {
  Figure f;
  for (const char* path : {"Hips", "Hips/Body", "Hips/Body/Head", "Hips/Body/Head/Face", "Hips/Body/ArmL",
                           "Hips/Body/ArmR", "Hips/LegL", "Hips/LegR", "Hips/BackpackHolder", "Shadow"})
    ASSERT_NE(f.root->transform().Find(path), nullptr) << path;
  for (const char* path : {"Hips/Body", "Hips/Body/Head", "Hips/Body/ArmL", "Hips/LegR"})
    EXPECT_EQ(f.Part(path).gameObject().GetComponent<engine::MeshRenderer>()->SharedMaterial(),
              f.art.FractionMaterial(2))
        << path;
  EXPECT_EQ(f.look.backpackHolder, &f.Part("Hips/BackpackHolder"));
  // Opposite directions of length one add up to nothing, so a sum near zero means the holder faces
  // straight back.
  EXPECT_LT((f.look.backpackHolder->Forward() + f.root->transform().Forward()).magnitude(), 1e-4f)
      << "the stack grows away from the back";
  // Measured in the character's own space, where negative z is behind it however it is turned.
  Vector3 behind = f.root->transform().InverseTransformPoint(f.look.backpackHolder->Position());
  EXPECT_LT(behind.z, -0.3f);
  EXPECT_NEAR(f.look.backpackHolder->LossyScale().x, haulhold::kBackpackHolderScale, 1e-5f);
  EXPECT_EQ(f.look.animator->CurrentState(), "Idle");
}

TEST(CharacterRig, PosesDifferBetweenIdleRunAndDance) {
  Figure f;
  // Idle: breathing only, legs still.
  EXPECT_LT(f.Swing("Hips/LegL", 3), 1.0f);
  EXPECT_LT(f.Swing("Hips/Body/ArmL", 3), 20.0f);

  // Run: the legs swing against each other and the arms against the legs.
  f.look.animator->SetFloat("Speed", 1);
  f.look.animator->SetTrigger("Run");
  f.driver.RunFor(0.5);
  bool opposite = true;
  float most = 0;
  for (int i = 0; i < 64; ++i) {
    f.driver.Step();
    // Turning the down vector gives the way the limb points; 30 degrees of swing make z 0.5 in
    // size.
    Vector3 left = f.Part("Hips/LegL").LocalRotation() * Vector3::down();
    Vector3 right = f.Part("Hips/LegR").LocalRotation() * Vector3::down();
    Vector3 arm = f.Part("Hips/Body/ArmL").LocalRotation() * Vector3::down();
    // Within about 3 degrees of the vertical the signs say little, so those frames are skipped.
    // Left leg 0.4, right leg -0.4 and left arm -0.3 give two negative products and pass.
    if (std::fabs(left.z) > 0.05f) opposite &= left.z * right.z < 0 && left.z * arm.z < 0;
    most = std::max(most, std::fabs(left.z));
  }
  EXPECT_TRUE(opposite);
  EXPECT_GT(most, std::sin(40 * engine::Mathf::Deg2Rad)) << "a full stride at full speed";

  // Dance: both arms up above the shoulders.
  f.look.animator->SetTrigger("Dance");
  f.driver.RunFor(0.5);
  for (const char* arm : {"Hips/Body/ArmL", "Hips/Body/ArmR"})
    EXPECT_GT((f.Part(arm).LocalRotation() * Vector3::down()).y, 0.5f) << arm;

  // Back to idle, blended: no snap in the first frame, at rest soon after.
  f.look.animator->SetTrigger("Idle");
  Quaternion before = f.Part("Hips/Body/ArmL").LocalRotation();
  f.driver.Step();
  EXPECT_LT(Quaternion::Angle(before, f.Part("Hips/Body/ArmL").LocalRotation()), 40.0f);
  f.driver.RunFor(0.5);
  EXPECT_LT(Quaternion::Angle(Quaternion::identity(), f.Part("Hips/LegR").LocalRotation()), 1.0f);
  EXPECT_EQ(f.root->transform().Position(), Vector3(3, 0, 4)) << "the rig poses parts, never the character";
}

TEST(CharacterRig, StrideAndCadenceGrowWithSpeed) {
  // Starting from 0 asks something of speed 0 as well: its legs must swing by more than 5 degrees
  // and pass the vertical at least once.
  float lastStride = 0;
  int lastSteps = 0;
  for (float speed : {0.0f, 0.3f, 0.6f, 1.0f}) {
    SCOPED_TRACE(speed);
    Figure f;
    f.look.animator->SetFloat("Speed", speed);
    f.look.animator->SetTrigger("Run");
    f.driver.RunFor(0.5);
    float stride = f.Swing("Hips/LegL", 2);
    // Steps: how often the left leg passes the vertical in four seconds.
    int steps = 0;
    float previous = (f.Part("Hips/LegL").LocalRotation() * Vector3::down()).z;
    for (int i = 0; i < 256; ++i) {
      f.driver.Step();
      float z = (f.Part("Hips/LegL").LocalRotation() * Vector3::down()).z;
      // Adds 1 when the sign changes: 0.2 followed by -0.1 counts, 0.2 followed by 0.1 does not.
      steps += (z > 0) != (previous > 0);
      previous = z;
    }
    EXPECT_GT(stride, lastStride + 5);
    EXPECT_GT(steps, lastSteps);
    lastStride = stride;
    lastSteps = steps;
  }
}

// Copies of a character (the scene copies whole object trees) pose their own parts.
TEST(CharacterRig, ACopyPosesItsOwnParts) {
  Figure f;
  engine::GameObject& copy = f.scene().Instantiate(*f.root);
  // Taken from the copy, since f.look still points at the original's animator.
  auto* animator = copy.GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  animator->SetFloat("Speed", 1);
  animator->SetTrigger("Run");
  f.driver.RunFor(1);
  float copied = 0;
  for (int i = 0; i < 32; ++i) {
    f.driver.Step();
    copied = std::max(copied,
                      Quaternion::Angle(Quaternion::identity(), copy.transform().Find("Hips/LegL")->LocalRotation()));
  }
  EXPECT_GT(copied, 30.0f) << "the copy runs";
  EXPECT_LT(f.Swing("Hips/LegL", 1), 1.0f) << "the original still stands";
}

}  // namespace
