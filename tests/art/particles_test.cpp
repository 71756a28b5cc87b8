#include "art/particles.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "tests/art/art_scene.h"

namespace {

using engine::Particle;
using engine::ParticleSystem;
using engine::Vector3;

// The live particles of an effect and of its children.
std::vector<Particle> Live(ParticleSystem& effect) {
  std::vector<Particle> out;
  for (ParticleSystem* ps : effect.gameObject().GetComponentsInChildren<ParticleSystem>())
    out.insert(out.end(), ps->Particles().begin(), ps->Particles().end());
  return out;
}

struct Spread {
  float distance = 0, height = 0, fallSpeed = 0;
};
Spread Measure(const std::vector<Particle>& live, Vector3 origin) {
  Spread s;
  for (const Particle& p : live) {
    s.distance += (p.position - origin).magnitude();
    s.height += p.position.y - origin.y;
    s.fallSpeed -= p.velocity.y;
  }
  float n = static_cast<float>(std::max<size_t>(live.size(), 1));
  return {s.distance / n, s.height / n, s.fallSpeed / n};
}

struct Case {
  const char* name;
  ParticleSystem& (*add)(engine::GameObject&, haulhold::ArtLibrary&);
  const char* material;
  int fewest, most;  // in one burst
  double late;  // seconds after the burst when all are still alive and on their way
  float out;    // the least mean distance flown by then
  bool falls;
  double gone;  // seconds after which nothing is left
};

const Case kEffects[] = {
    {"fireworks", haulhold::AddFireworks, "fireworks", 74, 94, 0.8, 2.5f, true, 1.8},
    {"coins", haulhold::AddCoinBurst, "coin_burst", 20, 30, 0.8, 2.5f, false, 3.1},
    {"confetti", haulhold::AddConfetti, "confetti", 72, 90, 1.5, 2.5f, true, 2.9},
};

// Each effect waits to be played, bursts once in its own picture, flies out, falls or
// hangs as it should, and is over within its time; played again mid-flight it adds a
// burst (a series of fireworks).
TEST(WindowEffects, BurstWhenPlayedFlyOutAndEnd) {
  for (const Case& c : kEffects) {
    SCOPED_TRACE(c.name);
    art_test::ArtScene s;
    auto& holder = s.scene().CreateObject("Effects");
    const Vector3 at{2, 10, -4};
    holder.transform().SetPosition(at);
    ParticleSystem& effect = c.add(holder, s.art);
    s.scene().Start();
    s.driver.RunFor(0.5);
    EXPECT_TRUE(Live(effect).empty()) << "it waits to be played";
    for (ParticleSystem* ps : effect.gameObject().GetComponentsInChildren<ParticleSystem>())
      EXPECT_EQ(ps->SharedMaterial(), s.art.GetMaterial(c.material));

    effect.Play();
    s.driver.Step();
    const int count = static_cast<int>(Live(effect).size());
    EXPECT_GE(count, c.fewest);
    EXPECT_LE(count, c.most);
    Spread first = Measure(Live(effect), at);
    s.driver.RunFor(0.3);
    Spread early = Measure(Live(effect), at);
    s.driver.RunFor(c.late - 0.3);
    ASSERT_EQ(static_cast<int>(Live(effect).size()), count) << "all still alive";
    Spread later = Measure(Live(effect), at);
    EXPECT_GT(later.distance, c.out);
    if (c.falls) {
      EXPECT_GT(later.fallSpeed, first.fallSpeed + 3) << "gravity takes them";
      EXPECT_GT(later.fallSpeed, 0) << "on their way down";
      EXPECT_GT(early.height, first.height) << "thrown up first";
    } else {
      EXPECT_NEAR(later.fallSpeed, first.fallSpeed, 1e-3f) << "they hang where they flew";
    }

    effect.Play();
    s.driver.Step();
    EXPECT_GT(static_cast<int>(Live(effect).size()), count) << "a second burst joins the first";
    s.driver.RunFor(c.gone);
    EXPECT_TRUE(Live(effect).empty());
  }
}

// A burst of fireworks is two-coloured: warm sparks and cool ones.
TEST(WindowEffects, FireworksMixWarmAndCoolSparks) {
  art_test::ArtScene s;
  ParticleSystem& fireworks = haulhold::AddFireworks(s.scene().CreateObject("Effects"), s.art);
  s.scene().Start();
  fireworks.Play();
  s.driver.Step();
  int warm = 0, cool = 0;
  for (const Particle& p : Live(fireworks)) {
    warm += p.startColor.r > p.startColor.b + 0.2f;
    cool += p.startColor.b > p.startColor.r + 0.2f;
  }
  EXPECT_GT(warm, 20);
  EXPECT_GT(cool, 15);
}

// The coins live long enough for an attractor to pull them all in.
TEST(WindowEffects, AnAttractorGathersTheCoinBurst) {
  art_test::ArtScene s;
  ParticleSystem& coins = haulhold::AddCoinBurst(s.scene().CreateObject("Effects"), s.art);
  auto& counter = s.scene().CreateObject("Gold counter");
  counter.transform().SetPosition({3, 6, 0});
  counter.SetActive(false);
  coins.SetAttractor(&counter.transform());
  int arrived = 0;
  coins.OnParticleAttracted().Add([&] { ++arrived; });
  s.scene().Start();
  coins.Play();
  s.driver.Step();
  const int count = coins.ParticleCount();
  s.driver.RunFor(0.6);
  counter.SetActive(true);  // the pull starts once they have spread
  s.driver.RunFor(2.0);
  EXPECT_EQ(arrived, count);
  EXPECT_EQ(coins.ParticleCount(), 0);
}

}  // namespace
