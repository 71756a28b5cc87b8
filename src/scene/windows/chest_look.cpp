/*
 * Works out sprite, tilt and scale afresh each frame from the animator's state and time, and keeps
 * nothing of its own between frames.
 */
#include "scene/windows/chest_look.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/ui/image.h"

namespace haulhold {

namespace {
constexpr float kShakeEvery = 1.5f;   // seconds from one burst to the next
constexpr float kShakeLength = 0.5f;  // seconds of a burst
constexpr float kShakeDegrees = 7;
constexpr float kPopLength = 0.3f;
constexpr float kPop = 0.15f;
}  // namespace

std::shared_ptr<const engine::AnimatorController> ChestLook::Controller() {
  // Built on the first call and then shared by every chest, which is why it is handed out as
  // const.
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->states = {{"Closed", 1, true}, {"Shake", kShakeEvery, true}, {"Open", kPopLength, false}};
    c->defaultState = "Closed";
    return std::shared_ptr<const engine::AnimatorController>(c);
  }();
  return controller;
}

void ChestLook::LateUpdate() {
  engine::Animator* a = animator.Get();
  engine::Image* image = picture.Get();
  if (!a || !image) return;
  const std::string& state = a->CurrentState();
  const float t = a->StateTime();
  const bool opened = state == "Open";
  const auto& sprite = opened ? open : closed;
  if (sprite && image->sprite != sprite) image->sprite = sprite;

  float degrees = 0, scale = 1;
  if (state == "Shake") {
    const float inBurst = std::fmod(t, kShakeEvery);
    if (inBurst < kShakeLength) {
      const float fade = 1 - inBurst / kShakeLength;
      // The swing dies away over the burst: at 3.2 seconds the burst is 0.2 in, the fade is 0.6
      // and the tilt stays within 4.2 degrees.
      degrees = std::sin(inBurst * 40) * kShakeDegrees * fade;
    }
  } else if (opened && t < kPopLength) {
    // Half a sine wave: 1 at the start, 1.15 at 0.15 seconds, back to 1 at 0.3.
    scale = 1 + kPop * std::sin(t / kPopLength * 3.14159265f);
  }
  engine::Transform& look = image->transform();
  // Written in every state, so leaving a shake or pop midway resets the pose.
  look.SetLocalRotation(engine::Quaternion::Euler(0, 0, degrees));
  look.SetLocalScale({scale, scale, 1});
}

}  // namespace haulhold
