/*
 * Plays a burst of particles in two phases, free flight and then a pull. Each PlayMultiple
 * overload ends in the one that switches the attractor object off, sets the burst's size, starts
 * the system and queues a tween callback to switch the attractor on again. Awake has to run first,
 * because it finds the particle system and ties it to the attractor.
 */
#include "ui/attractable_particle_system.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"

namespace haulhold {

void AttractableParticleSystem::Awake() {
  ps = gameObject().GetComponent<engine::ParticleSystem>();
  if (ps) {
    ps->SetAttractor(attractor ? &attractor->transform() : nullptr);
    // An arrival at the attractor is this system's collision with it.
    ps->OnParticleAttracted().Add(this, &AttractableParticleSystem::OnAttracted);
  }
  SetAttractorPosition();
}

void AttractableParticleSystem::OnAttracted() { onCollidedWithParticle_.Raise(); }

void AttractableParticleSystem::SetAttractorPosition() {
  if (target && attractor) attractor->transform().SetPosition(target->transform().Position());
}

void AttractableParticleSystem::SetAttractorPosition(engine::Vector3 worldPosition) {
  if (attractor) attractor->transform().SetPosition(worldPosition);
}

void AttractableParticleSystem::PlayMultiple(float attractionDelay, engine::Vector2 count) {
  SetAttractorPosition();
  if (attractor) attractor->SetActive(false);
  if (!ps) return;
  // The test has a small tolerance instead of comparing with exact zero. With the default fields
  // {0, 0} becomes 20 to 30, while {5, 8} is used as given.
  const engine::Vector2 range = count.sqrMagnitude() < 1e-10f ? particlesCount : count;
  auto& bursts = ps->Emission().bursts;
  // The size is written into the first burst, so one must exist before it is indexed. Any further
  // bursts keep their own counts.
  if (bursts.empty()) bursts.push_back({});
  bursts[0].minCount = static_cast<int>(std::lround(range.x));
  bursts[0].maxCount = static_cast<int>(std::lround(range.y));
  ps->Play();
  // The callback holds its own reference to the attractor and tests it when the delay ends, so a
  // missing attractor is skipped.
  engine::Ref<engine::GameObject> pull = attractor;
  scene().Module<engine::Tweens>().CreateSequence().AppendInterval(attractionDelay).AppendCallback([pull] {
    if (pull) pull->SetActive(true);
  }).SetId(this);
}

void AttractableParticleSystem::PlayMultiple(engine::Vector3 worldPosition, float attractionDelay, engine::Vector2 count) {
  transform().SetPosition(worldPosition);
  PlayMultiple(attractionDelay, count);
}

void AttractableParticleSystem::PlayMultiple(engine::Vector3 worldPosition, engine::Vector3 attractorWorldPosition,
                                             float attractionDelay, engine::Vector2 count) {
  transform().SetPosition(worldPosition);
  SetAttractorPosition(attractorWorldPosition);
  PlayMultiple(attractionDelay, count);
}

}  // namespace haulhold
