/*
 * Poses a figure in code: Awake looks up its parts by path and stores each one's resting position
 * and rotation. Each LateUpdate reads the Animator's state and "Speed", moves the state weights
 * and the clocks on, works out an idle, a run and a dance pose and hands their weighted sum to
 * Apply. Apply sets the rest pose plus the offsets and never adds to the last frame's result, so
 * errors don't build up.
 */
#include "art/character_rig.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace haulhold {

using engine::Mathf::Lerp;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kTau = 2 * engine::Mathf::PI;
// Indexed by Part, so the order here must follow that enum.
const char* const kPaths[] = {"Hips",           "Hips/Body",      "Hips/Body/Head", "Hips/Body/ArmL",
                              "Hips/Body/ArmR", "Hips/LegL",      "Hips/LegR"};
}  // namespace

void CharacterRig::Awake() {
  animator_ = GetComponent<engine::Animator>();
  if (!animator_) animator_ = gameObject().GetComponentInParent<engine::Animator>();
  for (int i = 0; i < PartCount; ++i) {
    engine::Transform* t = transform().Find(kPaths[i]);
    // A part that isn't found stays null, and Apply skips it.
    parts_[static_cast<size_t>(i)] = t ? &t->gameObject() : nullptr;
    if (!t) continue;
    restPosition_[static_cast<size_t>(i)] = t->LocalPosition();
    restRotation_[static_cast<size_t>(i)] = t->LocalRotation();
  }
  // All the weight starts on the current state, so the first frame doesn't blend in from idle.
  weights_ = {0, 0, 0};
  weights_[static_cast<size_t>(StateIndex())] = 1;
}

// The result indexes both weights_ and the poses array in LateUpdate. No Animator, or a state of
// another name, counts as idle.
int CharacterRig::StateIndex() const {
  engine::Animator* a = animator_.Get();
  if (!a) return 0;
  const std::string& s = a->CurrentState();
  if (s == "Run") return 1;
  if (s == "Dance") return 2;
  return 0;
}

CharacterRig::Pose CharacterRig::IdlePose() const {
  Pose p;
  float b = std::sin(kTau * idleTime_ / 2.4f);
  p.bob = 0.012f * b;
  p.lean = 1.5f * b;
  p.headPitch = -2 * b;
  p.armRaise[0] = p.armRaise[1] = 7 + 3 * b;
  p.armSwing[0] = p.armSwing[1] = 4;
  return p;
}

// At Speed 1, with the default strides and s = 1, the left leg swings 52 degrees forward and the
// left arm 41.6 back, the right ones the other way.
CharacterRig::Pose CharacterRig::RunPose(float speed) const {
  Pose p;
  float stride = Lerp(strideMin, strideMax, speed);
  float s = std::sin(kTau * runPhase_);
  p.legSwing[0] = stride * s;
  p.legSwing[1] = -stride * s;
  p.armSwing[0] = -0.8f * stride * s;
  p.armSwing[1] = 0.8f * stride * s;
  p.armRaise[0] = p.armRaise[1] = 10;
  // Two footfalls per cycle, so the body bounces twice.
  p.bob = Lerp(0.02f, 0.08f, speed) * std::fabs(s);
  p.lean = Lerp(4, 14, speed);
  p.twist = 0.15f * stride * s;
  // The head hangs from the body, so it tips back by part of the lean to keep the face up: -8.4
  // degrees for a lean of 14.
  p.headPitch = -0.6f * p.lean;
  return p;
}

CharacterRig::Pose CharacterRig::DancePose() const {
  Pose p;
  float beat = kTau * danceTime_ / 0.8f;
  float s = std::sin(beat), c = std::cos(beat);
  p.bob = 0.07f * std::fabs(s);
  p.hipsRoll = 9 * s;
  p.hipsYaw = 18 * c;
  p.headRoll = -12 * s;
  p.headYaw = -10 * c;
  // Arms up, waving in turn.
  p.armRaise[0] = 145 + 20 * s;
  p.armRaise[1] = 145 - 20 * s;
  p.armSwing[0] = p.armSwing[1] = 10;
  // Each leg lifts only in its own half of the beat and rests in the other.
  p.legSwing[0] = 14 * std::max(0.0f, s);
  p.legSwing[1] = 14 * std::max(0.0f, -s);
  return p;
}

void CharacterRig::LateUpdate() {
  float dt = static_cast<float>(time().deltaTime);
  float speed = 0;
  if (engine::Animator* a = animator_.Get()) speed = engine::Mathf::Clamp01(a->GetFloat("Speed"));

  int state = StateIndex();
  // A blendTime of zero or less switches at once.
  float step = blendTime > 0 ? dt / blendTime : 1;
  float sum = 0;
  for (size_t i = 0; i < weights_.size(); ++i) {
    weights_[i] = engine::Mathf::MoveTowards(weights_[i], static_cast<int>(i) == state ? 1.0f : 0.0f, step);
    sum += weights_[i];
  }
  // A change in mid-blend can leave a sum other than 1: from {0.5, 0.5, 0} towards dance, a step
  // of 0.2 gives {0.3, 0.3, 0.2}, scaled here to {0.375, 0.375, 0.25}.
  for (float& w : weights_) w = sum > 0 ? w / sum : 0;

  idleTime_ += dt;
  // The dance and run clocks go on while their pose fades out and return to zero once its weight
  // is gone, so the next start is from the beginning.
  danceTime_ = weights_[2] > 0 ? danceTime_ + dt : 0;
  // The phase is summed up frame by frame, so a change of speed alters the pace without a jump in
  // the legs.
  runPhase_ = weights_[1] > 0 ? runPhase_ + dt * Lerp(cadenceMin, cadenceMax, speed) : 0;
  runPhase_ -= std::floor(runPhase_);

  Pose poses[3] = {IdlePose(), RunPose(speed), DancePose()};
  Pose mix;
  auto blend = [&](float Pose::*field) {
    mix.*field = 0;
    for (size_t i = 0; i < 3; ++i) mix.*field += weights_[i] * poses[i].*field;
  };
  // A new single-value field of Pose must be listed here, or it stays zero in the mix.
  for (float Pose::*f : {&Pose::bob, &Pose::hipsYaw, &Pose::hipsRoll, &Pose::lean, &Pose::twist,
                         &Pose::headPitch, &Pose::headYaw, &Pose::headRoll})
    blend(f);
  for (int side = 0; side < 2; ++side) {
    mix.armSwing[side] = mix.armRaise[side] = mix.legSwing[side] = 0;
    for (size_t i = 0; i < 3; ++i) {
      mix.armSwing[side] += weights_[i] * poses[i].armSwing[side];
      mix.armRaise[side] += weights_[i] * poses[i].armRaise[side];
      mix.legSwing[side] += weights_[i] * poses[i].legSwing[side];
    }
  }
  Apply(mix);
}

void CharacterRig::Apply(const Pose& p) {
  auto place = [&](Part part, Vector3 offset, Quaternion turn) {
    engine::GameObject* o = parts_[static_cast<size_t>(part)].Get();
    if (!o) return;
    // The turn is multiplied on the right, so it acts in the part's own resting frame.
    o->transform().SetLocalPositionAndRotation(restPosition_[static_cast<size_t>(part)] + offset,
                                               restRotation_[static_cast<size_t>(part)] * turn);
  };
  // Angles: +x leans forward (and swings a limb back), +z turns a hanging limb towards +x.
  place(Hips, {0, p.bob, 0}, Quaternion::Euler(0, p.hipsYaw, p.hipsRoll));
  place(Body, {}, Quaternion::Euler(p.lean, p.twist, 0));
  place(Head, {}, Quaternion::Euler(p.headPitch, p.headYaw, p.headRoll));
  // The arms raise with opposite signs because outwards is -x for the left and +x for the right.
  place(ArmL, {}, Quaternion::Euler(-p.armSwing[0], 0, -p.armRaise[0]));
  place(ArmR, {}, Quaternion::Euler(-p.armSwing[1], 0, p.armRaise[1]));
  place(LegL, {}, Quaternion::Euler(-p.legSwing[0], 0, 0));
  place(LegR, {}, Quaternion::Euler(-p.legSwing[1], 0, 0));
}

}  // namespace haulhold
