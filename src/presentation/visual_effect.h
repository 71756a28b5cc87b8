#pragma once
// One shared particle effect, moved to where it is wanted and restarted there. Plays
// asked for with PlaySequence in one frame are spread over the following frames, one
// per frame, so a single system can show them all.
#include <deque>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class ParticleSystem;
}

namespace haulhold {

class VisualEffect : public engine::Component {
 public:
  VisualEffect() = default;
  VisualEffect(const VisualEffect& other) : engine::Component(other), particleSystem(other.particleSystem) {}

  // The system on the same object unless the scene sets one.
  engine::Ref<engine::ParticleSystem> particleSystem;
  std::optional<std::deque<engine::Vector3>> sequence;

  bool IsPlaying() const;
  void Initialize(engine::Vector3 position, engine::ParticleSystem* ps);
  void Play();
  void Play(engine::Vector3 target);
  // After `delay` seconds of game time; a destroyed effect never plays.
  void Play(engine::Vector3 target, float delay);
  void Play(engine::Vector3 target, engine::Color color, float delay);
  void PlaySequence(engine::Vector3 target);
  // Each particle starts between `color` and `color` at a quarter alpha.
  void SetColor(engine::Color color);
  // Particles already out live on.
  void Stop();
  void StopNow();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace haulhold
