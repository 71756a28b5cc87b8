/*
 * Drives one particle system through immediate, delayed and queued plays, which all end in the
 * plain Play() and do nothing there without a system. Delayed plays are tweens tagged with this
 * object, and OnDestroy cancels them by that tag. Queued positions wait in a deque that Update
 * takes from the front.
 */
#include "presentation/visual_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"

namespace haulhold {

using engine::ParticleSystem;
using engine::Vector3;

void VisualEffect::Awake() {
  if (!particleSystem) particleSystem = GetComponent<ParticleSystem>();
}

bool VisualEffect::IsPlaying() const { return particleSystem && particleSystem->IsPlaying(); }

void VisualEffect::Initialize(Vector3 position, ParticleSystem* ps) {
  transform().SetPosition(position);
  if (ps) particleSystem = ps;
}

void VisualEffect::Play() {
  if (particleSystem) particleSystem->Play();
}

void VisualEffect::Play(Vector3 target) {
  transform().SetPosition(target);
  Play();
}

void VisualEffect::Play(Vector3 target, float delay) {
  // The callback captures a raw this, so it relies on the SetId tag for OnDestroy to kill it in
  // time.
  scene().Module<engine::Tweens>().CreateSequence().AppendInterval(delay).AppendCallback([this, target] {
    Play(target);
  }).SetId(this);
}

void VisualEffect::Play(Vector3 target, engine::Color color, float delay) {
  scene().Module<engine::Tweens>().CreateSequence().AppendInterval(delay).AppendCallback([this, target, color] {
    // Set when the delay ends, so a play still waiting does not recolour earlier ones.
    SetColor(color);
    Play(target);
  }).SetId(this);
}

void VisualEffect::PlaySequence(Vector3 target) {
  if (!sequence) sequence.emplace();
  // The object moves at once though the play waits: after three calls it stands at the third
  // position until Update plays the first.
  transform().SetPosition(target);
  sequence->push_back(target);
}

void VisualEffect::SetColor(engine::Color color) {
  if (!particleSystem) return;
  particleSystem->Main().startColor = engine::ColorRange(color, color.WithAlpha(0.25f));
}

void VisualEffect::Stop() {
  if (particleSystem) particleSystem->Stop(true, ParticleSystem::StopBehavior::StopEmitting);
}

void VisualEffect::StopNow() {
  if (particleSystem) particleSystem->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
}

void VisualEffect::Update() {
  if (!sequence || sequence->empty()) return;
  const Vector3 next = sequence->front();
  sequence->pop_front();
  Play(next);
}

void VisualEffect::OnDestroy() { scene().Module<engine::Tweens>().Kill(this); }

}  // namespace haulhold
