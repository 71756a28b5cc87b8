#pragma once
// Poses a character's parts after every frame's steps from its Animator: breathing in
// "Idle", a run cycle in "Run" whose stride and cadence follow the float "Speed", a
// dance in "Dance". A change of state blends over `blendTime`. The rig moves only the
// parts (see characters.h for their names); the character's own transform is the
// game's.
#include <array>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace haulhold {

class CharacterRig : public engine::Component {
 public:
  float blendTime = 0.15f;
  // The legs' swing either way, in degrees, at Speed 0 and at Speed 1.
  float strideMin = 12;
  float strideMax = 52;
  // Steps of each leg per second at Speed 0 and at Speed 1.
  float cadenceMin = 1.3f;
  float cadenceMax = 2.4f;

  void Awake() override;
  void LateUpdate() override;

 private:
  enum Part { Hips, Body, Head, ArmL, ArmR, LegL, LegR, PartCount };
  struct Pose {
    float bob = 0;               // hips up, units
    float hipsYaw = 0, hipsRoll = 0;
    float lean = 0, twist = 0;   // body, degrees
    float headPitch = 0, headYaw = 0, headRoll = 0;
    float armSwing[2] = {0, 0};  // forward, degrees; [0] left, [1] right
    float armRaise[2] = {0, 0};  // outwards, degrees
    float legSwing[2] = {0, 0};  // forward, degrees
  };

  Pose IdlePose() const;
  Pose RunPose(float speed) const;
  Pose DancePose() const;
  void Apply(const Pose& pose);
  int StateIndex() const;

  engine::Ref<engine::Animator> animator_;
  std::array<engine::Ref<engine::GameObject>, PartCount> parts_;
  std::array<engine::Vector3, PartCount> restPosition_{};
  std::array<engine::Quaternion, PartCount> restRotation_{};
  std::array<float, 3> weights_{1, 0, 0};  // idle, run, dance
  float idleTime_ = 0;
  float runPhase_ = 0;  // cycles
  float danceTime_ = 0;
};

}  // namespace haulhold
