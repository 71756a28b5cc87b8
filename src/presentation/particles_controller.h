#pragma once
// The scene's shared effects: smoke, hit, confetti and the fireworks, one instance each.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"

namespace haulhold {

class Fireworks;
class VisualEffect;

class ParticlesController : public engine::SceneSingleton<ParticlesController> {
 public:
  ParticlesController() = default;
  ParticlesController(const ParticlesController&) = default;

  engine::Ref<VisualEffect> hitPS;
  std::vector<engine::Ref<VisualEffect>> confetti;  // played together
  engine::Ref<VisualEffect> smokePs;
  engine::Ref<haulhold::Fireworks> fireworks;

  VisualEffect* SmokePs() const { return smokePs.Get(); }
  VisualEffect* HitPs() const { return hitPS.Get(); }
  haulhold::Fireworks* FireworksEffect() const { return fireworks.Get(); }
  void PlayConfetti();
  void StopContetti();
  void StopContettiNow();
};

}  // namespace haulhold
