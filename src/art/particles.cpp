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

engine::ParticleSystem& AddSmokePuff(engine::GameObject& parent, ArtLibrary& art) {
  auto& o = parent.scene().CreateObject("Smoke", &parent.transform());
  o.transform().SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
  // Set up before it is first enabled: a fresh system plays when enabled.
  o.SetActive(false);
  auto& ps = o.AddComponent<engine::ParticleSystem>();
  SetUpSmokePuff(ps, art);
  o.SetActive(true);
  return ps;
}

}  // namespace haulhold
