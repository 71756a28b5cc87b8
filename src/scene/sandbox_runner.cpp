/*
 * Update runs the character each frame, from stick to movement, turn and animation, while contacts
 * arrive separately through OnTriggerEnter. The two meet in the backpack and the items' picked
 * state: a contact changes them, and AutopilotAxis reads them to choose the next goal. A reference
 * that is not set only skips the work that depends on it.
 */
#include "scene/sandbox_runner.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/carrying/backpack_item.h"
#include "input/input_joy_stick.h"

namespace haulhold {

void SandboxRunner::Update() {
  axis_ = autopilot ? AutopilotAxis() : (InputJoyStick::Instance() ? InputJoyStick::Instance()->GetAxis()
                                                                   : engine::Vector2{});
  engine::Vector3 direction{axis_.x, 0, axis_.y};
  float amount = std::min(direction.magnitude(), 1.0f);
  if (engine::CharacterController* m = mover.Get()) m->SimpleMove(direction * speed);
  // A direction close to zero has no heading to look along, so the character keeps facing the way
  // it last ran.
  if (direction.sqrMagnitude() >= engine::Vector3::kEpsilonSq) {
    engine::Quaternion target = engine::Quaternion::LookRotation(direction, engine::Vector3::up());
    transform().SetRotation(engine::Quaternion::Lerp(transform().Rotation(), target, rotationSmoothness));
  }
  if (engine::Animator* a = animator.Get()) {
    a->SetFloat("Speed", amount);
    bool run = amount > 0.05f;
    // Triggers are sent only when the state flips, not on every frame of a run. A stick at 0.03
    // still counts as idle.
    if (run != running_) {
      running_ = run;
      a->SetTrigger(run ? "Run" : "Idle");
    }
  }
}

engine::Vector2 SandboxRunner::AutopilotAxis() const {
  Backpack* pack = backpack.Get();
  // A zero axis makes the autopilot stand still once nothing more fits.
  if (!pack || pack->IsFull()) return {};
  engine::Vector3 here = transform().Position();
  float best = std::numeric_limits<float>::max();
  engine::Vector3 goal;
  bool found = false;
  // The sandbox keeps its items under one container: look there only.
  if (engine::GameObject* container = items.Get()) {
    for (engine::Transform* t : container->transform().Children()) {
      BackpackItem* item = t->gameObject().GetComponent<BackpackItem>();
      if (!item || item->IsPicked()) continue;
      float d = (t->Position() - here).sqrMagnitude();
      if (d < best) {
        best = d;
        goal = t->Position();
        found = true;
      }
    }
  }
  if (!found) return {};
  engine::Vector3 to = goal - here;
  // Height is dropped before normalizing, so the result is a full stick along the ground.
  to.y = 0;
  engine::Vector3 dir = to.normalized();
  return {dir.x, dir.z};
}

void SandboxRunner::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag("Building")) {
    if (engine::ParticleSystem* p = puff.Get()) p->Play();
    return;
  }
  if (!other.gameObject().CompareTag("Pickable")) return;
  Backpack* pack = backpack.Get();
  BackpackItem* item = other.gameObject().GetComponent<BackpackItem>();
  // An item already picked, or one that does not fit, is left untouched, so it is neither added
  // nor counted twice.
  if (!pack || !item || item->IsPicked() || pack->IsFull()) return;
  other.SetEnabled(false);  // picked: no more contacts
  // A carried item shows no outline.
  if (engine::Transform* highlight = other.transform().Find("Highlight")) highlight->gameObject().SetActive(false);
  pack->AddItem(item, flightTime, engine::Vector3::zero());
  ++picked_;
  if (engine::AudioSource* source = sounds.Get(); source && pickClip) {
    source->SetPitch(random().Range(0.95f, 1.1f));
    source->PlayOneShot(pickClip, 0.35f);
  }
}

}  // namespace haulhold
