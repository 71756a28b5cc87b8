#pragma once
// Fires a particle burst at a series of places: on screen (viewport rectangles for the
// first bursts, then random places in a viewport area, `delay` seconds of game time
// apart) or in the world (random points in a sphere round where the object started).
// A count of 0 means endless.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/routine/routine.h"

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

namespace haulhold {

class Fireworks : public engine::Component {
 public:
  // A rectangle of viewport positions.
  struct Vector2Random {
    float xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  };

  Fireworks() = default;
  Fireworks(const Fireworks& other)
      : engine::Component(other),
        delay(other.delay),
        camera(other.camera),
        distanceFromCamera(other.distanceFromCamera),
        optinalRules(other.optinalRules),
        count(other.count),
        viewportScale(other.viewportScale),
        viewportOffset(other.viewportOffset),
        worldRadius(other.worldRadius) {}

  float delay = 0.3f;
  engine::Ref<engine::Camera> camera;
  float distanceFromCamera = 10;
  // The first bursts' places, one per burst in order.
  std::vector<Vector2Random> optinalRules;
  int count = 5;
  engine::Vector2 viewportScale{1, 1};
  engine::Vector2 viewportOffset{0, 0};
  float worldRadius = 2;
  engine::Ref<engine::ParticleSystem> fireworksPS;
  engine::Vector3 initialPosition;
  // A world-space series started.
  engine::Event<> OnPlay;

  void StartFireworks();
  void StartFireworksWorld();
  void StopFireworks();
  void StopFireworksNow();
  void PlayAtViewportPosition(Vector2Random viewportPosition);
  void PlayRandom();
  bool IsPlaying() const { return fireworksCor_.IsRunning(); }

  void Awake() override;

 private:
  engine::Routine Series(int bursts);
  void PlayAt(float x, float y);
  int PsId() const;

  engine::RoutineHandle fireworksCor_;
};

}  // namespace haulhold
