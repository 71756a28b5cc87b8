#pragma once
// A computer-played character serving one tower: it wanders around the tower's
// territory on the navigation mesh, picks up the items of its fractions it runs over,
// and once it carries 5 to 7 items walks back and pays for a short random time. A bot
// whose tower is destroyed vanishes in a puff of smoke.
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "game/characters/character.h"

namespace engine {
class NavMeshAgent;
}

namespace haulhold {

class Tower;

class Bot : public Character {
 public:
  Bot() = default;
  Bot(const Bot& other) : Character(other), tower(other.tower), agent(other.agent), minDistanceToTarget(other.minDistanceToTarget) {}

  engine::Ref<Tower> tower;
  // Its speed is the bot's full speed.
  engine::Ref<engine::NavMeshAgent> agent;
  // Path left at which a wander point counts as reached.
  float minDistanceToTarget = 3;
  engine::RoutineHandle behaviour;

  // The mover is switched off: the agent moves the bot.
  void Initialize() override;
  void StartBehaviour();
  void StopBehaviur();
  void Tower_OnDestroyed();
  // Hidden, with smoke a unit above where it stood.
  void Disable();

  engine::Routine Behaviour();

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void UpdateAnimationSpeed();
};

}  // namespace haulhold
