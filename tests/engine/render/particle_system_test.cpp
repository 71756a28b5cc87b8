/*
 * Runs particle systems in a headless scene with a fixed time step, so that counts and positions
 * can be worked out by hand. A test sets up a system, starts the scene, calls Play() or Emit(),
 * steps frames and then looks at the particles. Play() itself adds none: bursts and rates are
 * applied in the render step of a frame. The random draws come from a seeded generator, which
 * makes each run repeatable.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/platform/headless/driver.h"
#include "engine/render/render_world.h"

namespace {

using engine::Burst;
using engine::ParticleSystem;
using engine::Vector3;

// Frames of exactly 0.125 s; a system that does not play by itself, emits only what a
// test asks for, and keeps its particles for a long time.
struct Effects {
  explicit Effects(uint64_t seed = 7) : driver(Config(seed)) {}
  // Static, because the constructor calls it to build driver before any member exists. 0.125 is
  // exact in binary, so times add up without rounding error.
  static engine::headless::DriverConfig Config(uint64_t seed) {
    engine::headless::DriverConfig c;
    c.deltaTime = 0.125;
    c.scene.seed = seed;
    return c;
  }
  // The settings are changed before the test starts the scene or steps a frame, so the system has
  // no chance to play by itself.
  ParticleSystem& Add(const char* name, engine::Transform* parent = nullptr) {
    auto& ps = driver.scene().CreateObject(name, parent).AddComponent<ParticleSystem>();
    ps.Main().playOnAwake = false;
    ps.Main().startLifetime = 100;
    ps.Emission().rateOverTime = 0;
    return ps;
  }
  engine::headless::Driver driver;
};

TEST(ParticleSystem, BurstCountIsDrawnWithinItsRange) {
  Effects fx;
  auto& ps = fx.Add("coins");
  // A burst is its time, its least and greatest count, and optionally how often it repeats and at
  // what interval.
  ps.Emission().bursts = {Burst{0, 20, 30}};
  fx.driver.scene().Start();
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    ps.Clear();
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), 0) << "particles appear in the frame's render step";
    fx.driver.Step();
    EXPECT_GE(ps.ParticleCount(), 20);
    EXPECT_LE(ps.ParticleCount(), 30);
    seen.insert(ps.ParticleCount());
  }
  EXPECT_GT(seen.size(), 3u) << "the count is drawn, not fixed";
  // 40 draws from 11 possible counts would miss a given end about once in 45 seeds. The fixed seed
  // decides this, so a change in how numbers are drawn can make the check fail.
  EXPECT_TRUE(seen.count(20) && seen.count(30)) << "both ends can come up";
}

// Particles emitted over time, for settings that shape the cycle.
TEST(ParticleSystem, EmissionFollowsRateBurstsDelayAndLooping) {
  struct Case {
    const char* what;
    float duration;
    bool loop;
    float rate;
    std::vector<Burst> bursts;
    float delay;
    int maxParticles;
    int frames;  // of 0.125 s
    int expected;
  };
  // Worked out in frames: 8 frames are 1 s, so a rate of 10 gives 10. The repeated burst fires at
  // 0, 0.25 and 0.5 s, 2 each time. 17 frames are 2.125 s, which takes in the starts of three 1 s
  // cycles, 3 × 3 = 9. With a delay of 0.5 s, 3 frames (0.375 s) are too few and 5 (0.625 s) are
  // enough.
  const Case cases[] = {
      {"rate of 10 for 1 s", 5, true, 10, {}, 0, 1000, 8, 10},
      {"burst at 0.5 s, before it", 5, true, 0, {{0.5f, 5, 5}}, 0, 1000, 3, 0},
      {"burst at 0.5 s, after it", 5, true, 0, {{0.5f, 5, 5}}, 0, 1000, 5, 5},
      {"burst repeated 3 times", 5, true, 0, {{0, 2, 2, 3, 0.25f}}, 0, 1000, 8, 6},
      {"looping 1 s cycle fires each cycle", 1, true, 0, {{0, 3, 3}}, 0, 1000, 17, 9},
      {"a cycle that does not loop fires once", 1, false, 0, {{0, 3, 3}}, 0, 1000, 17, 3},
      {"start delay, during it", 5, true, 0, {{0, 4, 4}}, 0.5f, 1000, 3, 0},
      {"start delay, after it", 5, true, 0, {{0, 4, 4}}, 0.5f, 1000, 5, 4},
      {"capped by max particles", 5, true, 0, {{0, 10, 10}}, 0, 5, 1, 5},
  };
  for (const Case& c : cases) {
    Effects fx;
    auto& ps = fx.Add("fx");
    ps.Main().duration = c.duration;
    ps.Main().loop = c.loop;
    ps.Main().startDelay = c.delay;
    ps.Main().maxParticles = c.maxParticles;
    ps.Emission().rateOverTime = c.rate;
    ps.Emission().bursts = c.bursts;
    fx.driver.scene().Start();
    ps.Play();
    fx.driver.RunFrames(c.frames);
    // Particles live 100 s here, so none has died and the count is all that were emitted.
    EXPECT_EQ(ps.ParticleCount(), c.expected) << c.what;
  }
}

TEST(ParticleSystem, PlayingAgainWhilePlayingFiresTheBurstsAgainWithoutClearing) {
  Effects fx;
  auto& ps = fx.Add("smoke");
  // Particles need a speed, or the check on the oldest one's position could not tell that it is
  // still moving.
  ps.Main().startSpeed = 1;
  ps.Emission().bursts = {Burst{0, 20, 30}};
  fx.driver.scene().Start();
  ps.Play();
  fx.driver.RunFrames(2);
  int first = ps.ParticleCount();
  Vector3 oldest = ps.Particles()[0].position;
  ASSERT_TRUE(ps.IsPlaying());

  ps.Play();
  fx.driver.Step();
  // The new burst adds its 20 to 30 to the first one's, so nothing was cleared.
  EXPECT_GE(ps.ParticleCount(), first + 20);
  EXPECT_LE(ps.ParticleCount(), first + 30);
  EXPECT_NE(ps.Particles()[0].position, oldest) << "the first particles are still there and moving";
}

TEST(ParticleSystem, StopEmittingLetsParticlesLiveOutTheirTime) {
  Effects fx;
  auto& ps = fx.Add("confetti");
  ps.Main().startLifetime = 1;
  ps.Emission().rateOverTime = 40;
  fx.driver.scene().Start();
  ps.Play();
  fx.driver.RunFrames(4);
  int live = ps.ParticleCount();
  // 40 per second is 5 per frame, over 4 frames.
  ASSERT_EQ(live, 20);

  ps.Stop();
  EXPECT_FALSE(ps.IsPlaying());
  EXPECT_TRUE(ps.IsAlive());
  fx.driver.RunFrames(4);
  EXPECT_EQ(ps.ParticleCount(), live) << "no new ones, none a second old yet";
  fx.driver.Step();
  EXPECT_EQ(ps.ParticleCount(), live - 5) << "the first frame's five have lived their second";
  // The other 15 go in the same way, five per frame in the order they were emitted.
  fx.driver.RunFrames(3);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, ACycleThatDoesNotLoopStopsPlayingWithItsLastParticle) {
  Effects fx;
  auto& ps = fx.Add("hit");
  // The cycle lasts 2 frames and a particle 4. After 3 frames the emission is over but the burst
  // still lives; after 5 it is gone, and playing ends with it.
  ps.Main().duration = 0.25f;
  ps.Main().loop = false;
  ps.Main().startLifetime = 0.5f;
  ps.Emission().bursts = {Burst{0, 3, 3}};
  fx.driver.scene().Start();
  ps.Play();
  fx.driver.RunFrames(3);
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsPlaying()) << "its particles still live";
  fx.driver.RunFrames(2);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST(ParticleSystem, StopAndClearReachesChildrenWhenAsked) {
  for (bool withChildren : {true, false}) {
    Effects fx;
    auto& parent = fx.Add("fireworks");
    auto& child = fx.Add("sparks", &parent.transform());
    // 16 per second is 2 per frame, so each system has 4 after two frames.
    for (ParticleSystem* ps : {&parent, &child}) ps->Emission().rateOverTime = 16;
    fx.driver.scene().Start();
    parent.Play();  // with its children
    fx.driver.RunFrames(2);
    ASSERT_EQ(parent.ParticleCount(), 4);
    ASSERT_EQ(child.ParticleCount(), 4);

    parent.Stop(withChildren, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent.ParticleCount(), 0);
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_EQ(child.ParticleCount(), withChildren ? 0 : 4);
    EXPECT_EQ(child.IsPlaying(), !withChildren);
    // Without its children the parent has no particles left, yet it still counts as alive because
    // the child does.
    EXPECT_EQ(parent.IsAlive(), !withChildren) << "alive counts the children";
  }
}

TEST(ParticleSystem, DrawsOnlyFromTheCosmeticGenerator) {
  // The same seed for both, so their generators stay equal unless something draws from one of
  // them.
  Effects quiet(42), busy(42);
  for (Effects* fx : {&quiet, &busy}) fx->driver.scene().Start();
  auto& ps = busy.Add("smoke");
  // Ranges for speed, colour and burst count, and a sphere to start from, give the system many
  // reasons to draw a number.
  ps.Main().startSpeed = {1, 3};
  ps.Main().startColor = {engine::Color::red(), engine::Color::blue()};
  ps.Shape().shape = engine::ParticleShape::Sphere;
  ps.Emission().bursts = {Burst{0, 10, 20}};
  ps.Emission().rateOverTime = 30;
  ps.Play();
  quiet.driver.RunFrames(5);
  busy.driver.RunFrames(5);
  ASSERT_GT(ps.ParticleCount(), 10);
  // The next number is the same in both scenes, so the effect took none from the main generator.
  // The line below shows that it did draw from the cosmetic one.
  EXPECT_EQ(quiet.driver.scene().random().NextUInt(), busy.driver.scene().random().NextUInt());
  EXPECT_NE(quiet.driver.scene().cosmeticRandom().NextUInt(), busy.driver.scene().cosmeticRandom().NextUInt());
}

TEST(ParticleSystem, StartColourIsDrawnBetweenTwoColours) {
  Effects fx;
  auto& ps = fx.Add("smoke");
  engine::Color opaque{0.2f, 0.6f, 1.0f, 1.0f};
  // The two colours differ only in alpha, so red and blue can be checked exactly while alpha
  // varies from 0.25 to 1.
  ps.Main().startColor = {opaque, opaque.WithAlpha(0.25f)};
  ps.Emission().bursts = {Burst{0, 50, 50}};
  fx.driver.scene().Start();
  ps.Play();
  fx.driver.Step();
  std::set<float> alphas;
  for (const engine::Particle& p : ps.Particles()) {
    EXPECT_FLOAT_EQ(p.color.r, 0.2f);
    EXPECT_FLOAT_EQ(p.color.b, 1.0f);
    EXPECT_GE(p.color.a, 0.25f);
    EXPECT_LE(p.color.a, 1.0f);
    alphas.insert(p.color.a);
  }
  // Many different values among the 50 show a draw for each particle, not one for the burst.
  EXPECT_GT(alphas.size(), 10u);
}

TEST(ParticleSystem, ParticlesFlyFromTheEmitterAndFallWithGravity) {
  Effects fx;
  auto& ps = fx.Add("spark");
  ps.transform().SetPosition({0, 10, 0});
  ps.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));  // forward is world +x
  // With no radius and no angle the particle starts at the emitter itself and flies straight
  // forward.
  ps.Shape().radius = 0;
  ps.Shape().angle = 0;
  ps.Main().startSpeed = 2;
  ps.Main().gravityModifier = 1;
  ps.Main().startSize = 0.5f;
  ps.SizeOverLifetime() = {true, 1, 0};
  ps.Main().startLifetime = 2;
  fx.driver.scene().Start();
  // Emit() adds its particle at once, without Play() and before a frame runs.
  ps.Emit(1);
  ASSERT_EQ(ps.ParticleCount(), 1);
  fx.driver.RunFrames(8);  // one second
  const engine::Particle& p = ps.Particles()[0];
  EXPECT_NEAR(p.position.x, 2, 1e-4f);
  EXPECT_NEAR(p.velocity.y, -9.81f, 1e-4f);
  // Half of 9.81 is 4.9, but eight steps give about 4.3 or 5.5, depending on whether position or
  // velocity is updated first. The bound of 4 admits both.
  EXPECT_LT(p.position.y, 10 - 4);  // about half of g t² down
  EXPECT_NEAR(p.remainingLifetime, 1, 1e-6f);
  // Start size 0.5 times a factor that has gone from 1 to 0.5.
  EXPECT_NEAR(p.size, 0.25f, 1e-6f) << "half way through its life";
}

TEST(ParticleSystem, AnActiveAttractorPullsParticlesInAndCountsThem) {
  Effects fx;
  auto& ps = fx.Add("coins");
  ps.Shape().shape = engine::ParticleShape::Sphere;
  ps.Emission().bursts = {Burst{0, 12, 12}};
  auto& target = fx.driver.scene().CreateObject("gold counter");
  target.transform().SetPosition({0, 0, 6});
  // The attractor is set while its object is inactive, so the first 8 frames show that setting it
  // is not enough to pull.
  target.SetActive(false);
  ps.SetAttractor(&target.transform());
  int arrived = 0;
  ps.OnParticleAttracted().Add([&] { ++arrived; });
  fx.driver.scene().Start();
  ps.Play();
  fx.driver.RunFrames(8);
  EXPECT_EQ(ps.ParticleCount(), 12) << "an inactive attractor does not pull";
  EXPECT_FALSE(ps.Particles()[0].attracted);

  target.SetActive(true);
  fx.driver.Step();
  EXPECT_TRUE(ps.Particles()[0].attracted);
  // 64 frames are 8 s, far less than the particles' 100 s, so none can have died of age: a count
  // of 0 means that all were pulled in.
  EXPECT_TRUE(fx.driver.RunUntil([&] { return ps.ParticleCount() == 0; }, 64));
  // The event fires once for each particle, not once for the burst.
  EXPECT_EQ(arrived, 12);
}

// The Render phase follows the late callbacks: an emitter moved and played there emits
// at its new place in the same frame.
TEST(ParticleSystem, SimulatesAfterTheLateCallbacks) {
  struct Mover : engine::Component {
    void LateUpdate() override {
      if (!armed) return;
      // Cleared first, so that the move and Play() happen in one frame only.
      armed = false;
      transform().SetPosition({3, 0, 0});
      GetComponent<ParticleSystem>()->Play();
    }
    bool armed = false;
  };
  Effects fx;
  auto& ps = fx.Add("smoke");
  // With no shape and no speed a particle stays exactly where it was emitted, so its position
  // shows where the emitter was at that moment.
  ps.Shape().enabled = false;
  ps.Main().startSpeed = 0;
  ps.Emission().bursts = {Burst{0, 1, 1}};
  auto& mover = ps.gameObject().AddComponent<Mover>();
  // A frame with the mover unarmed, so that the system and the mover are already running when the
  // move comes.
  fx.driver.Step();
  mover.armed = true;
  fx.driver.Step();
  ASSERT_EQ(ps.ParticleCount(), 1);
  EXPECT_EQ(ps.Particles()[0].position, Vector3(3, 0, 0));
}

TEST(ParticleSystem, ACopyTakesTheSettingsAndPlaysOnItsOwn) {
  Effects fx;
  auto& ps = fx.Add("smoke");
  ps.Emission().bursts = {Burst{0, 4, 4}};
  fx.driver.scene().Start();
  ps.Play();
  fx.driver.Step();
  // Copied while the original is playing with 4 particles, to show that settings are taken over
  // but neither particles nor the playing state.
  auto* copy = fx.driver.scene().Instantiate(ps.gameObject()).GetComponent<ParticleSystem>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ParticleCount(), 0);
  EXPECT_FALSE(copy->IsPlaying());
  copy->Play();
  fx.driver.Step();
  EXPECT_EQ(copy->ParticleCount(), 4);
  EXPECT_EQ(ps.ParticleCount(), 4);
  // The world's count adds up both systems, 4 + 4.
  EXPECT_EQ(fx.driver.scene().Module<engine::RenderWorld>().Stats().particles, 8);
}

}  // namespace
