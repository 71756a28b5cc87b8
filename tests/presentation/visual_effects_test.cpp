// Shared effects: plays spread over frames, delayed plays, colours; the random turn of
// decorations and the mesh painter.
#include "presentation/visual_effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/color32.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "presentation/randomize_rotation.h"
#include "presentation/sprite_mesh_color_editor.h"
#include "tests/game/carrying/printers.h"
#include "tests/support/scene_harness.h"

namespace {

using engine::Vector3;
using haulhold::VisualEffect;

// Steps short scenes frame by frame and checks when an effect plays, where it stands and what the
// decoration components change. The fixture's members are initialised in declaration order, each
// using the ones before it, so that order must be kept. Play on awake is switched off before the
// first step, so a play seen later comes from the test's own calls.
struct EffectTest : ::testing::Test {
  hh_test::SceneHarness h;  // 0.125 s frames
  engine::GameObject& object = h.scene().CreateObject("Smoke");
  engine::ParticleSystem& ps = object.AddComponent<engine::ParticleSystem>();
  VisualEffect& effect = object.AddComponent<VisualEffect>();

  void SetUp() override {
    ps.Main().playOnAwake = false;
    h.Step();
  }
};

TEST_F(EffectTest, FindsItsSystemAndPlaysWhereItIsSent) {
  EXPECT_EQ(effect.particleSystem.Get(), &ps);
  EXPECT_FALSE(effect.IsPlaying());
  effect.Play({1, 2, 3});
  EXPECT_EQ(object.transform().Position(), Vector3(1, 2, 3));
  EXPECT_TRUE(effect.IsPlaying());
  effect.StopNow();
  EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(EffectTest, PlaysAskedForInOneFrameFollowOnePerFrame) {
  const Vector3 a{1, 0, 0}, b{2, 0, 0}, c{3, 0, 0};
  effect.PlaySequence(a);
  effect.PlaySequence(b);
  effect.PlaySequence(c);
  EXPECT_EQ(object.transform().Position(), c) << "it stands at the last one asked for";
  // The calls move the object at once but start nothing; the first play waits for the next step.
  EXPECT_FALSE(effect.IsPlaying());
  std::vector<Vector3> played;
  for (int frame = 0; frame < 4; ++frame) {
    // Stopping before each step means that IsPlaying afterwards tells only whether this frame
    // began a play. The fourth frame shows that nothing is left after the three.
    effect.StopNow();
    h.Step();
    if (effect.IsPlaying()) played.push_back(object.transform().Position());
  }
  EXPECT_EQ(played, (std::vector<Vector3>{a, b, c}));
}

TEST_F(EffectTest, ADelayedPlayWaitsAndNeverRunsOnADestroyedEffect) {
  effect.Play({5, 0, 0}, engine::Color::red(), 0.25f);
  // A delay of 0.25 s is two frames of 0.125 s, so the first step must still find the effect
  // silent.
  h.Step();
  EXPECT_FALSE(effect.IsPlaying());
  h.Step();
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_EQ(object.transform().Position(), Vector3(5, 0, 0));
  EXPECT_EQ(ps.Main().startColor.min, engine::Color::red());
  EXPECT_EQ(ps.Main().startColor.max, engine::Color(1, 0, 0, 0.25f));

  effect.Play({9, 0, 0}, 0.25f);
  // The object goes while its second play is still waiting, and the count of zero below shows that
  // the pending delay went with it.
  h.scene().Destroy(object);
  h.Step();
  EXPECT_EQ(h.scene().Module<engine::Tweens>().ActiveCount(), 0);
}

TEST(Decorations, ATurnAboutTheVerticalAndASmallOffsetKeepTheOtherAngles) {
  hh_test::SceneHarness h;
  auto& o = h.scene().CreateObject("Rock");
  o.transform().SetLocalPosition({10, 2, 10});
  auto& randomize = o.AddComponent<haulhold::RandomizeRotation>();
  for (int i = 0; i < 20; ++i) {
    // The turn is random, so it is tried twenty times, with the angles reset each time. The
    // position is not reset, so each offset is measured from where the last one ended.
    o.transform().SetLocalEulerAngles({30, 0, 0});
    const Vector3 before = o.transform().LocalPosition();
    randomize.Randomize();
    const Vector3 moved = o.transform().LocalPosition() - before;
    EXPECT_EQ(moved.y, 0);
    EXPECT_LE(std::abs(moved.x), 1);
    EXPECT_LE(std::abs(moved.z), 1);
    EXPECT_NEAR(o.transform().LocalEulerAngles().x, 30, 1e-3f);
    EXPECT_NEAR(o.transform().LocalEulerAngles().z, 0, 1e-3f);
  }
}

TEST(Decorations, ThePainterClampsEachChannelAndGoesOnceItHasPainted) {
  hh_test::SceneHarness h;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  auto& o = h.scene().CreateObject("Leaf");
  o.AddComponent<engine::MeshFilter>(mesh);
  auto& painter = o.AddComponent<haulhold::SpriteMeshColorEditor>();
  painter.color = {1.5f, -0.2f, 0.5f, 1};
  h.Step();
  // All three vertices get the same colour: 1.5 is cut to 255, -0.2 to 0, and 0.5 becomes 127.5,
  // rounded up to 128.
  EXPECT_EQ(mesh->Colors(), std::vector<engine::Color32>(3, engine::Color32(255, 0, 128, 255)));
  // The same step that paints also removes the component, while the mesh keeps its colours.
  EXPECT_EQ(o.GetComponent<haulhold::SpriteMeshColorEditor>(), nullptr);
}

}  // namespace
