#include "art/particles.h"

#include "art/art_library.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"

namespace haulhold {

using engine::Color;

void SetUpSmokePuff(engine::ParticleSystem& ps, ArtLibrary& art) {
  engine::MainModule& main = ps.Main();
  main.duration = 1;
  main.loop = false;
  main.playOnAwake = false;
  main.startLifetime = {0.6f, 1.0f};
  main.startSpeed = {1.2f, 2.8f};
  main.startSize = {1.0f, 1.8f};
  main.startColor = {Color(0.97f, 0.97f, 0.97f, 1), Color(0.97f, 0.97f, 0.97f, 0.25f)};
  main.gravityModifier = -0.08f;  // warm smoke drifts up
  main.maxParticles = 200;
  ps.Emission().rateOverTime = 0;
  ps.Emission().bursts = {engine::Burst{0, 14, 20, 1, 0.01f}};
  ps.Shape().shape = engine::ParticleShape::Hemisphere;
  ps.Shape().radius = 1.6f;
  ps.SizeOverLifetime() = {true, 0.5f, 1.6f};
  ps.ColorOverLifetime() = {true, Color::white(), Color(1, 1, 1, 0)};
  ps.SetSharedMaterial(art.GetMaterial("smoke"));
}

namespace {

// A child of `parent` with a system set up by `setUp` before it is first enabled (a fresh
// system plays when enabled), turned so the system's +z points up when `upwards`.
template <class SetUp>
engine::ParticleSystem& AddSystem(engine::GameObject& parent, const char* name, bool upwards, SetUp setUp) {
  auto& o = parent.scene().CreateObject(name, &parent.transform());
  if (upwards) o.transform().SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
  o.SetActive(false);
  auto& ps = o.AddComponent<engine::ParticleSystem>();
  setUp(ps);
  o.SetActive(true);
  return ps;
}

// What the effects of the windows share: one burst when played, nothing in between, a
// fade to nothing over each life.
void OneShot(engine::ParticleSystem& ps, float duration, engine::Burst burst) {
  engine::MainModule& main = ps.Main();
  main.duration = duration;
  main.loop = false;
  main.playOnAwake = false;
  ps.Emission().rateOverTime = 0;
  ps.Emission().bursts = {burst};
  ps.ColorOverLifetime() = {true, Color::white(), Color(1, 1, 1, 0)};
}

void Sparks(engine::ParticleSystem& ps, ArtLibrary& art, engine::ColorRange colors, int count, engine::FloatRange speed,
            engine::ParticleShape shape) {
  OneShot(ps, 1, engine::Burst{0, count, count + 10, 1, 0.01f});
  engine::MainModule& main = ps.Main();
  main.startLifetime = {1.0f, 1.6f};
  main.startSpeed = speed;
  main.startSize = {0.4f, 0.65f};
  main.startColor = colors;
  main.gravityModifier = 0.4f;
  main.maxParticles = 400;  // a few bursts in the air at once
  ps.Shape().shape = shape;
  ps.Shape().radius = 0.2f;
  ps.SizeOverLifetime() = {true, 1.0f, 0.3f};
  ps.SetSharedMaterial(art.GetMaterial("fireworks"));
}

void Scraps(engine::ParticleSystem& ps, ArtLibrary& art, engine::ColorRange colors) {
  OneShot(ps, 1, engine::Burst{0, 24, 30, 1, 0.01f});
  engine::MainModule& main = ps.Main();
  main.startLifetime = {2.0f, 2.8f};
  main.startSpeed = {5.0f, 7.5f};
  main.startSize = {0.2f, 0.34f};
  main.startColor = colors;
  main.gravityModifier = 0.6f;
  main.maxParticles = 300;
  ps.Shape().shape = engine::ParticleShape::Cone;
  ps.Shape().angle = 30;
  ps.Shape().radius = 0.3f;
  ps.SetSharedMaterial(art.GetMaterial("confetti"));
}

}  // namespace

engine::ParticleSystem& AddSmokePuff(engine::GameObject& parent, ArtLibrary& art) {
  return AddSystem(parent, "Smoke", true, [&](engine::ParticleSystem& ps) { SetUpSmokePuff(ps, art); });
}

engine::ParticleSystem& AddFireworks(engine::GameObject& parent, ArtLibrary& art) {
  // The warm sparks fly up and out, the cool glitter every way.
  auto& ps = AddSystem(parent, "Fireworks", true, [&](engine::ParticleSystem& p) {
    Sparks(p, art, {Color(1.0f, 0.86f, 0.25f, 1), Color(1.0f, 0.30f, 0.50f, 1)}, 44, {3.5f, 5.5f},
           engine::ParticleShape::Hemisphere);
  });
  AddSystem(ps.gameObject(), "Glitter", false, [&](engine::ParticleSystem& p) {
    Sparks(p, art, {Color(0.30f, 0.90f, 1.0f, 1), Color(0.72f, 0.45f, 1.0f, 1)}, 30, {2.0f, 4.0f},
           engine::ParticleShape::Sphere);
    p.Main().startSize = {0.25f, 0.45f};
  });
  return ps;
}

engine::ParticleSystem& AddCoinBurst(engine::GameObject& parent, ArtLibrary& art) {
  return AddSystem(parent, "Coins", false, [&](engine::ParticleSystem& ps) {
    OneShot(ps, 1, engine::Burst{0, 20, 30, 1, 0.01f});
    engine::MainModule& main = ps.Main();
    main.startLifetime = 3;
    main.startSpeed = {2.5f, 5.0f};
    main.startSize = {0.38f, 0.55f};
    main.startColor = {Color::white(), Color(1, 0.92f, 0.75f, 1)};
    main.gravityModifier = 0;
    main.maxParticles = 200;
    ps.Shape().shape = engine::ParticleShape::Sphere;
    ps.Shape().radius = 0.3f;
    // No fade: they are meant to be pulled in long before their lives end.
    ps.ColorOverLifetime() = {false, Color::white(), Color::white()};
    ps.SetSharedMaterial(art.GetMaterial("coin_burst"));
  });
}

engine::ParticleSystem& AddConfetti(engine::GameObject& parent, ArtLibrary& art) {
  // Three systems, each between two neighbouring hues: a range across the colour wheel
  // would pass through muddy mixtures.
  auto& ps = AddSystem(parent, "Confetti", true, [&](engine::ParticleSystem& p) {
    Scraps(p, art, {Color(1.0f, 0.22f, 0.50f, 1), Color(1.0f, 0.50f, 0.20f, 1)});
  });
  AddSystem(ps.gameObject(), "Scraps", false, [&](engine::ParticleSystem& p) {
    Scraps(p, art, {Color(0.20f, 0.55f, 1.0f, 1), Color(0.20f, 0.90f, 0.95f, 1)});
  });
  AddSystem(ps.gameObject(), "Scraps", false, [&](engine::ParticleSystem& p) {
    Scraps(p, art, {Color(1.0f, 0.88f, 0.15f, 1), Color(0.45f, 0.90f, 0.25f, 1)});
  });
  return ps;
}

}  // namespace haulhold


