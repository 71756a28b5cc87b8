#pragma once
// A particle system simulated by the engine, so every backend draws the same particles
// and tests can read them. All its random draws come from the scene's cosmetic
// generator: playing effects never changes the game's draws. Particles live in world
// space. The scene's RenderWorld steps enabled systems on active objects once per frame,
// in the Render phase, by the frame's game time.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/particle_modules.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  enum class StopBehavior { StopEmittingAndClear, StopEmitting };

  ParticleSystem() = default;
  // A copy takes the settings, not the live particles or the playing state.
  ParticleSystem(const ParticleSystem& other);
  ~ParticleSystem() override;

  MainModule& Main() { return main_; }
  const MainModule& Main() const { return main_; }
  EmissionModule& Emission() { return emission_; }
  const EmissionModule& Emission() const { return emission_; }
  ShapeModule& Shape() { return shape_; }
  const ShapeModule& Shape() const { return shape_; }
  SizeOverLifetimeModule& SizeOverLifetime() { return sizeOverLifetime_; }
  ColorOverLifetimeModule& ColorOverLifetime() { return colorOverLifetime_; }
  AttractionModule& Attraction() { return attraction_; }

  // Starts a cycle: the start delay, then the bursts at their times and the rate. On a
  // system that is already playing this starts the cycle over — its bursts fire again —
  // and keeps the live particles. Systems on inactive objects are left alone.
  void Play(bool withChildren = true);
  // Ends emission; with StopEmitting the live particles live out their time.
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  // Removes the live particles; a playing system goes on emitting.
  void Clear(bool withChildren = true);
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);

  // From Play until it is stopped, or until a cycle that does not loop has ended and
  // its last particle has died.
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  // Playing or with live particles.
  bool IsAlive(bool withChildren = true) const;
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Seconds into the current cycle.
  float Time() const { return time_; }

  // While the attractor's object is active, it pulls the particles (see
  // AttractionModule); each particle that reaches it is removed and raises
  // OnParticleAttracted once. None: no pull.
  void SetAttractor(Transform* attractor);
  Transform* Attractor() const;
  Event<>& OnParticleAttracted() { return onParticleAttracted_; }

  // What a backend draws the particles with (camera-facing quads).
  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;

  std::vector<ParticleSystem*> Family(bool withChildren) const;
  void PlayOne();
  void StopOne(StopBehavior behavior);
  void Simulate(float dt);
  void Advance(float dt, Random& random);
  void EmitOver(float from, float to, float dt, Random& random);
  void EmitOne(Random& random);
  void StartCycle();

  MainModule main_;
  EmissionModule emission_;
  ShapeModule shape_;
  SizeOverLifetimeModule sizeOverLifetime_;
  ColorOverLifetimeModule colorOverLifetime_;
  AttractionModule attraction_;
  Ref<GameObject> attractor_;
  Event<> onParticleAttracted_;
  std::shared_ptr<Material> material_;

  std::vector<Particle> particles_;
  std::vector<int> burstCycles_;  // cycles of each burst fired in the current cycle
  float time_ = 0;
  float delayLeft_ = 0;
  float rateCarry_ = 0;  // a part particle of the rate, carried to the next step
  bool playing_ = false;
  bool emitting_ = false;
  int listIndex_ = -1;  // place in the RenderWorld's list while enabled
};

}  // namespace engine
