#pragma once
// A burst of particles (coins) that first spread freely and then, after a delay, are
// pulled by an attractor to a target, such as the gold counter. The attractor is an
// object that pulls the particles to itself while it is active; each particle that
// reaches it raises OnCollidedWithParticle.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace haulhold {

class AttractableParticleSystem : public engine::Component {
 public:
  AttractableParticleSystem() = default;
  AttractableParticleSystem(const AttractableParticleSystem& other)
      : engine::Component(other), attractor(other.attractor), target(other.target), particlesCount(other.particlesCount) {}

  // The object that pulls while active (its transform's place is the attractor's).
  engine::Ref<engine::GameObject> attractor;
  // The place the particles fly to; may be none.
  engine::Ref<engine::GameObject> target;
  // The smallest and largest number of particles of a burst.
  engine::Vector2 particlesCount{20, 30};
  // Found when created.
  engine::Ref<engine::ParticleSystem> ps;

  engine::Event<>& OnCollidedWithParticle() { return onCollidedWithParticle_; }

  // To the target, when there is one.
  void SetAttractorPosition();
  void SetAttractorPosition(engine::Vector3 worldPosition);
  // A count of (0, 0) takes the component's own range.
  void PlayMultiple(float attractionDelay, engine::Vector2 count);
  void PlayMultiple(engine::Vector3 worldPosition, float attractionDelay, engine::Vector2 count);
  void PlayMultiple(engine::Vector3 worldPosition, engine::Vector3 attractorWorldPosition, float attractionDelay,
                    engine::Vector2 count);

  void Awake() override;

 private:
  void OnAttracted();
  engine::Event<> onCollidedWithParticle_;
};

}  // namespace haulhold
