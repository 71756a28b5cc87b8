#pragma once
// Coins fly from a claimed reward's figure to the gold counter of the window that pays
// it: a burst of the attractable particles at the figure, pulled to the counter, whose
// coin pops as they arrive. Listens to the wallet's rewards.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace engine {
class RectTransform;
}

namespace haulhold {

class AttractableParticleSystem;
class UIWindow;

class RewardCoins : public engine::Component {
 public:
  struct Source {
    engine::Ref<UIWindow> window;
    // The reward's figure, and the gold counter the coins fly to.
    engine::Ref<engine::RectTransform> from;
    engine::Ref<engine::RectTransform> to;
  };

  engine::Ref<AttractableParticleSystem> coins;
  std::vector<Source> sources;
  // Seconds the coins spread before they are pulled.
  float attractionDelay = 0.3f;
  // Coins of a burst; (0, 0): the particle system's own range.
  engine::Vector2 count{};

  // Bursts from the open source's figure; nothing when no source is open.
  void Play();
  int Arrived() const { return arrived_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void OnArrived();

  engine::Ref<engine::RectTransform> target_;
  int arrived_ = 0;
};

}  // namespace haulhold
