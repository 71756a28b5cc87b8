// Floating score labels and particles pulled to a counter.
#include <gtest/gtest.h>

#include "engine/core/prefab.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_scene.h"
#include "ui/attractable_particle_system.h"
#include "ui/canvas_particles.h"
#include "ui/score_text.h"

namespace {

using hh_test::UiScene;

// A label: the text on its own world-space canvas, the icon beside it.
engine::PrefabRef Label() {
  // The spawner calls on this builder for a new label, so everything a label needs is made in here
  // and hangs below root, the object that is moved, scaled and switched off as one.
  return engine::MakePrefab("Score", [](engine::GameObject& root) {
    engine::GameObject& text = root.scene().CreateObject("Text", &root.transform());
    text.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
    auto& score = root.AddComponent<haulhold::ScoreText>();
    score.text = &text.AddComponent<engine::Text>();
    score.icon = &root.scene().CreateObject("Icon", &root.transform()).AddComponent<engine::SpriteRenderer>();
    // A label spawned at y = 1 therefore ends at y = 3 and 1.5 times its first size after 0.5 s,
    // which is four frames of 0.125 s.
    score.moveUpDistance = 2;
    score.animTime = 0.5f;
    score.scale = 1.5f;
  });
}

// Follows one label through its whole life and then takes it from the pool again. An amount from a
// thousand up is shortened, 1200 giving "+1.2k", while 7 stays "+7".
TEST(ScoreText, RisesGrowsAndFadesOutThenIsPutAway) {
  UiScene ui;
  auto& spawner = ui.h.scene().CreateObject("Scores").AddComponent<haulhold::ScoreTextSpawner>();
  spawner.scoreTextPrefab = Label();
  ui.h.Step();
  haulhold::ScoreText* label = spawner.Spawn({3, 1, 2}, 1200, engine::Color::yellow());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text->text, "+1.2k");
  EXPECT_EQ(label->text->color, engine::Color::yellow());
  EXPECT_TRUE(label->gameObject().ActiveSelf());
  // Two frames are half of the animation. The checks ask only that the label has risen and begun
  // to fade, so they do not tie the test to a certain easing curve.
  ui.h.Step(2);
  EXPECT_GT(label->transform().Position().y, 1);
  EXPECT_LT(label->text->color.a, 1);
  ui.h.Step(2);
  // No game camera: it stays in the world and rises 2 in 0.5 s.
  EXPECT_NEAR(label->transform().Position().y, 3, 1e-4f);
  EXPECT_NEAR(label->transform().LocalScale().x, 1.5f, 1e-4f);
  EXPECT_FALSE(label->gameObject().ActiveSelf()) << "put away once its icon has faded";
  // The next one takes the label back from the pool, opaque and at its first size.
  haulhold::ScoreText* again = spawner.Spawn({0, 0, 0}, 7, engine::Color::white());
  // The same pointer and a pool still of one show that the inactive label was handed out again.
  // Whatever the animation changed has to be set back on reuse, or the second score would start
  // faded and too large.
  EXPECT_EQ(again, label);
  EXPECT_EQ(spawner.PoolSize(), 1);
  EXPECT_EQ(again->text->text, "+7");
  EXPECT_FLOAT_EQ(again->icon->Color().a, 1);
  EXPECT_FLOAT_EQ(again->transform().LocalScale().x, 1);
  // Two at once need two labels.
  spawner.Spawn({0, 0, 0}, 1, engine::Color::white());
  // The label with "+7" is still on show because no frame has passed, so it cannot be reused and
  // the pool has to grow.
  EXPECT_EQ(spawner.PoolSize(), 2);
}

// Builds a particle system, the component that plays it and the canvas view of the same particles.
// The counter is moved to x = 10 before the component is added, while the attractor is left where
// it was made, so a test can see that the component brings it there.
struct CoinsRig {
  CoinsRig() {
    engine::GameObject& system = ui.h.scene().CreateObject("Coins");
    ps = &system.AddComponent<engine::ParticleSystem>();
    // Nothing may come out before a test calls PlayMultiple, or the particle counts would be off
    // from the start.
    ps->Main().playOnAwake = false;
    ps->Main().loop = false;
    ps->Main().duration = 0.1f;
    ps->Main().startLifetime = 5;
    ps->Main().startSpeed = 2;
    ps->Emission().rateOverTime = 0;
    // The threes here lie below the component's range of 4 to 6, so a count within that range
    // shows that PlayMultiple has put its own figures in their place.
    ps->Emission().bursts = {engine::Burst{0, 3, 3, 1, 0.01f}};
    ps->Attraction() = {400, 40, 0.5f};
    attractor = &ui.h.scene().CreateObject("Attractor");
    target = &ui.h.scene().CreateObject("Counter");
    target->transform().SetPosition({10, 0, 0});
    coins = &system.AddComponent<haulhold::AttractableParticleSystem>();
    coins->attractor = attractor;
    coins->target = target;
    coins->particlesCount = {4, 6};
    // The callback keeps the address of this rig, so a rig must not be copied or moved once it is
    // built.
    coins->OnCollidedWithParticle().Add([this] { ++arrived; });
    view = &ui.Object("View").AddComponent<haulhold::CanvasParticles>();
    view->particles = ps;
    ui.h.Step();
  }
  UiScene ui;
  engine::ParticleSystem* ps;
  engine::GameObject* attractor;
  engine::GameObject* target;
  haulhold::AttractableParticleSystem* coins;
  haulhold::CanvasParticles* view;
  int arrived = 0;
};

// The attractor is the switch for the pull: it is inactive during the 0.25 s of spreading, still
// inactive after one frame of 0.125 s, and active by the third.
TEST(AttractableParticleSystem, SpreadsFirstThenPullsEveryParticleToTheTarget) {
  CoinsRig rig;
  EXPECT_EQ(rig.attractor->transform().Position(), rig.target->transform().Position()) << "placed at the target when made";
  rig.coins->PlayMultiple({0, 0, 0}, 0.25f, {0, 0});
  EXPECT_FALSE(rig.attractor->ActiveSelf()) << "no pull while they spread";
  rig.ui.h.Step();
  // The size of a burst can differ from run to run, so it is read once here and the arrivals are
  // compared with it later.
  const int burst = rig.ps->ParticleCount();
  EXPECT_GE(burst, 4) << "(0, 0): the component's own range";
  EXPECT_LE(burst, 6);
  EXPECT_FALSE(rig.attractor->ActiveSelf());
  rig.ui.h.Step(2);
  EXPECT_TRUE(rig.attractor->ActiveSelf());
  // Particles also vanish at the end of their 5 s lifetime, which falls within these 80 frames (10
  // s). An empty system alone would prove little; the count of arrivals shows that they reached
  // the target.
  EXPECT_TRUE(rig.ui.h.StepUntil([&] { return rig.ps->ParticleCount() == 0; }, 80));
  EXPECT_EQ(rig.arrived, burst) << "one notice per particle that reached the counter";
  // A range of its own for one call.
  rig.coins->PlayMultiple({0, 0, 0}, 0.25f, {2, 2});
  rig.ui.h.Step();
  EXPECT_EQ(rig.ps->ParticleCount(), 2);
}

// Each frame shows where the particles stood after the last frame's step.
TEST(CanvasParticles, DrawsOnePictureAtEachParticle) {
  CoinsRig rig;
  // With no start speed, and 5 s to go before the pull begins, neither moves the particles, so the
  // view being one step behind cannot spoil the comparison of positions.
  rig.ps->Main().startSpeed = 0;
  rig.coins->PlayMultiple({300, 400, 0}, 5, {5, 5});
  rig.ui.h.Step(2);
  ASSERT_EQ(rig.ps->ParticleCount(), 5);
  EXPECT_EQ(rig.view->Shown(), 5);
  int shown = 0;
  for (engine::Transform* child : rig.view->transform().Children()) {
    // Pictures that are switched off are not on show and must not be counted or matched.
    if (!child->gameObject().ActiveSelf()) continue;
    const engine::Vector3 at = child->Position();
    bool matches = false;
    for (const engine::Particle& p : rig.ps->Particles())
      matches |= std::abs(p.position.x - at.x) < 1e-3f && std::abs(p.position.y - at.y) < 1e-3f;
    EXPECT_TRUE(matches) << at.x << ", " << at.y;
    ++shown;
  }
  EXPECT_EQ(shown, 5);
  // Clear empties the system, but the view takes over the new state in its own update, hence the
  // frame before the check.
  rig.ps->Clear();
  rig.ui.h.Step();
  EXPECT_EQ(rig.view->Shown(), 0);
}

}  // namespace
