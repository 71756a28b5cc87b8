/*
 * Runs a bot as a routine that cycles through wandering, walking, returning to its tower and
 * paying. The navigation agent supplies the motion and the backpack count decides when to go back.
 * Items are picked up separately, by the trigger callback, while the routine is walking.
 */
#include "game/characters/bot.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/buildings/area.h"
#include "game/buildings/tower.h"
#include "presentation/particles_controller.h"
#include "presentation/visual_effect.h"

namespace haulhold {

using engine::Vector3;

namespace {
enum class Step { Wander, Walk, Return, Pay };
constexpr float kWanderReach = 1.25f;
constexpr float kArrivedAtTower = 0.1f;
}  // namespace

void Bot::Initialize() {
  Character::Initialize();
  movement.DisableCharacterController();
}

void Bot::OnEnable() {
  if (tower) tower->OnDestroyed.Add(this, &Bot::Tower_OnDestroyed);
}

void Bot::OnDisable() {
  if (tower) tower->OnDestroyed.Remove(this, &Bot::Tower_OnDestroyed);
}

void Bot::OnTriggerEnter(engine::Collider& other) { TryPick(other); }

void Bot::StartBehaviour() {
  // Ends an earlier routine first, so that two don't steer the same agent.
  StopBehaviur();
  behaviour = StartRoutine(Behaviour());
}

void Bot::StopBehaviur() {
  if (behaviour) StopRoutine(behaviour);
  behaviour = {};
}

void Bot::Tower_OnDestroyed() {
  StopBehaviur();
  Disable();
}

void Bot::Disable() {
  const Vector3 at = transform().Position() + Vector3::up();
  gameObject().SetActive(false);
  ParticlesController* effects = ParticlesController::Instance();
  if (effects && effects->SmokePs()) effects->SmokePs()->PlaySequence(at);
}

void Bot::UpdateAnimationSpeed() {
  // A zero agent speed would mean dividing by zero; the animation then keeps its last speed.
  if (agent && agent->Speed() != 0) view.SetSpeed(agent->Velocity().magnitude() / agent->Speed());
}

engine::Routine Bot::Behaviour() {
  StartRun();
  Step step = Step::Wander;
  float wait = 0;
  while (tower && agent) {
    if (step == Step::Wander) {
      // The square grows with the territory.
      const float r = (tower->Area() ? tower->Area()->Radius() : 0) * kWanderReach;
      // A territory radius of 8 gives r = 10, so the point lies up to 10 units from the tower on
      // each axis.
      const float dx = random().Range(-r, r);
      const float dz = random().Range(-r, r);
      agent->SetDestination(tower->transform().Position() + Vector3{dx, 0, dz});
      step = Step::Walk;
    } else if (step == Step::Walk) {
      // A path still being computed counts as not arrived, whatever distance is left.
      if (agent->RemainingDistance() > minDistanceToTarget || agent->PathPending()) {
        UpdateAnimationSpeed();
        co_await engine::NextFrame();
      } else if (resources.Backpack()->CurrentItemsCount() < random().Range(5, 8)) {
        step = Step::Wander;
        // Without this wait, wander points already within reach could keep the loop running inside
        // one frame.
        co_await engine::NextFrame();
      } else {
        agent->SetDestination(tower->transform().Position());
        step = Step::Return;
      }
    } else if (step == Step::Return) {
      if (agent->RemainingDistance() > kArrivedAtTower || agent->PathPending()) {
        UpdateAnimationSpeed();
        co_await engine::NextFrame();
      } else {
        resources.StartPaying(tower.Get(), nullptr);
        // The pause is drawn whether or not the payment started; when it runs out, the rest of the
        // payment is cut off.
        wait = random().Range(0.8f, 1.5f);
        step = Step::Pay;
      }
    } else if (wait < 0) {
      resources.StopPaying();
      step = Step::Wander;
      co_await engine::NextFrame();
    } else {
      wait -= static_cast<float>(time().deltaTime);
      // Each frame keeps 60% of the velocity: 5 becomes 3, then 1.8.
      agent->SetVelocity(Vector3::Lerp(agent->Velocity(), Vector3::zero(), 0.4f));
      UpdateAnimationSpeed();
      co_await engine::NextFrame();
    }
  }
}

}  // namespace haulhold
