#pragma once
// The sandbox's character: runs where the virtual joystick points (or, on autopilot,
// towards the nearest item still on the ground), turns smoothly towards its motion,
// shows it through its animator, and stacks every resource item it touches in its
// backpack. The level's own player and bots come later; this is the smallest thing
// that shows the pieces working together.
#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "engine/math/vector2.h"
#include "engine/physics/character_controller.h"
#include "game/carrying/backpack.h"

namespace engine {
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace haulhold {

class SandboxRunner : public engine::SceneSingleton<SandboxRunner> {
 public:
  float speed = 6;                  // units per second at full stick
  float rotationSmoothness = 0.2f;  // share of the remaining turn per frame
  float flightTime = 0.5f;          // an item's flight into the backpack
  bool autopilot = false;

  engine::Ref<engine::CharacterController> mover;
  engine::Ref<engine::Animator> animator;
  engine::Ref<Backpack> backpack;
  // The container of the items on the ground, where the autopilot looks.
  engine::Ref<engine::GameObject> items;
  // Puffs when the runner walks into the building.
  engine::Ref<engine::ParticleSystem> puff;
  // A chime for every item stacked.
  engine::Ref<engine::AudioSource> sounds;
  std::shared_ptr<const engine::AudioClip> pickClip;

  int Picked() const { return picked_; }
  // The stick this frame (the joystick's, or the autopilot's).
  engine::Vector2 Axis() const { return axis_; }

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Vector2 AutopilotAxis() const;

  engine::Vector2 axis_;
  bool running_ = false;
  int picked_ = 0;
};

}  // namespace haulhold
