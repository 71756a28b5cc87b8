/*
 * Moves one particle system from place to place and plays it there. The screen series runs as a
 * routine held in fireworksCor_, while the world series is a looping tween sequence found again by
 * its id. Stopping therefore has to end both, and IsPlaying reports the routine alone.
 */
#include "ui/fireworks.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"

namespace haulhold {

void Fireworks::Awake() {
  initialPosition = transform().Position();
  fireworksPS = gameObject().GetComponent<engine::ParticleSystem>();
}

// Starting and stopping the world series must agree on this id; without a particle system the
// component's own ID stands in.
int Fireworks::PsId() const { return fireworksPS ? fireworksPS->GetInstanceID() : GetInstanceID(); }

void Fireworks::StartFireworks() {
  if (fireworksCor_) StopRoutine(fireworksCor_);
  fireworksCor_ = StartRoutine(Series(count));
}

engine::Routine Fireworks::Series(int bursts) {
  for (int n = 0; bursts == 0 || n < bursts; ++n) {
    // With two rules and a count of 5, bursts 0 and 1 use the rules and the other three are
    // random.
    if (n < static_cast<int>(optinalRules.size())) {
      PlayAtViewportPosition(optinalRules[static_cast<size_t>(n)]);
    } else {
      PlayRandom();
    }
    co_await engine::WaitForSeconds(delay);
  }
}

void Fireworks::PlayAt(float x, float y) {
  // Without a camera the burst plays wherever the object already is.
  if (camera) transform().SetPosition(camera->ViewportToWorldPoint({x, y, distanceFromCamera}));
  if (fireworksPS) fireworksPS->Play();
}

void Fireworks::PlayAtViewportPosition(Vector2Random rule) {
  const float x = random().Range(rule.xMin, rule.xMax);
  const float y = random().Range(rule.yMin, rule.yMax);
  PlayAt(x, y);
}

void Fireworks::PlayRandom() {
  // A scale of 0.8 with an offset of 0.1 keeps x between 0.1 and 0.9.
  const float x = random().Range(0.0f, 1.0f) * viewportScale.x + viewportOffset.x;
  const float y = random().Range(0.0f, 1.0f) * viewportScale.y + viewportOffset.y;
  PlayAt(x, y);
}

void Fireworks::StartFireworksWorld() {
  auto& tweens = scene().Module<engine::Tweens>();
  const int id = PsId();
  tweens.Kill(id);
  tweens.CreateSequence()
      .AppendCallback([this] {
        transform().SetPosition(initialPosition + random().InsideUnitSphere() * worldRadius);
        if (fireworksPS) fireworksPS->Play();
      })
      .AppendInterval(delay)
      .SetLoops(count == 0 ? -1 : count)
      .SetId(id);
  // Raised once for the series, not for each burst.
  OnPlay.Raise();
}

void Fireworks::StopFireworks() {
  if (fireworksCor_) StopRoutine(fireworksCor_);
  fireworksCor_ = {};
  scene().Module<engine::Tweens>().Kill(PsId());
}

void Fireworks::StopFireworksNow() {
  StopFireworks();
  // Also removes the particles already in the air, which StopFireworks leaves alone.
  if (fireworksPS) fireworksPS->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
}

}  // namespace haulhold
