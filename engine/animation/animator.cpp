/*
 * Runs a state machine over a shared controller: a current state name, the time spent in it and a
 * list of waiting triggers. Setting a trigger on an enabled animator tries the transitions at
 * once; otherwise the trigger waits for the next update. Parameters and states are looked up by
 * name or hash, and unset parameters read as zero or false.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/core/name_hash.h"
#include "engine/core/scene.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
  return NameHash(name);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  pendingTriggers_.clear();
  EnterState(controller_ ? controller_->defaultState : std::string());
}

void Animator::SetTrigger(int hash) {
  // Logged even when the trigger is already pending or no transition uses it; FiredCount reads
  // this list, and ResetTrigger leaves it alone.
  fired_.push_back(hash);
  if (std::find(pendingTriggers_.begin(), pendingTriggers_.end(), hash) == pendingTriggers_.end())
    pendingTriggers_.push_back(hash);
  // Take the transition at once so the state reads right in the same frame.
  if (Enabled()) TakeTransitions();
}

void Animator::ResetTrigger(int hash) { std::erase(pendingTriggers_, hash); }

float Animator::GetFloat(int hash) const {
  auto it = floats_.find(hash);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(StringToHash(name));
  return it != bools_.end() && it->second;
}

int Animator::GetInteger(std::string_view name) const {
  auto it = ints_.find(StringToHash(name));
  return it == ints_.end() ? 0 : it->second;
}

void Animator::Play(std::string_view state) { EnterState(std::string(state)); }

float Animator::NormalizedTime() const {
  if (!controller_) return 0;
  for (const auto& s : controller_->states) {
    if (s.name != state_) continue;
    if (s.length <= 0) return 1;
    float t = stateTime_ / s.length;
    // At 2.5 s into a 1 s state, a looping one gives 0.5 and any other stays at 1.
    return s.loop ? t - static_cast<float>(static_cast<int>(t)) : std::min(t, 1.0f);
  }
  return 0;
}

int Animator::FiredCount(std::string_view trigger) const {
  int h = StringToHash(trigger);
  return static_cast<int>(std::count(fired_.begin(), fired_.end(), h));
}

void Animator::Awake() {
  // A state entered before Awake is kept.
  if (state_.empty() && controller_) EnterState(controller_->defaultState);
}

void Animator::Update() {
  TakeTransitions();
  stateTime_ += static_cast<float>(time().deltaTime) * speed;
}

void Animator::EnterState(const std::string& name) {
  state_ = name;
  stateTime_ = 0;
}

void Animator::TakeTransitions() {
  if (!controller_) return;
  // A trigger stays set until a transition uses it.
  for (size_t i = 0; i < pendingTriggers_.size();) {
    int hash = pendingTriggers_[i];
    const AnimatorController::Transition* taken = nullptr;
    for (const auto& t : controller_->transitions) {
      if (StringToHash(t.trigger) == hash && (t.from.empty() || t.from == state_)) {
        taken = &t;
        break;
      }
    }
    if (taken) {
      pendingTriggers_.erase(pendingTriggers_.begin() + static_cast<std::ptrdiff_t>(i));
      // A transition from any state into the current one uses up its trigger without restarting
      // the time; one that names its source restarts it.
      if (taken->to != state_ || !taken->from.empty()) EnterState(taken->to);
      // The new state may accept an earlier trigger that was passed over, so the scan restarts;
      // each pass here removes one trigger, so it ends.
      i = 0;
    } else {
      ++i;
    }
  }
}

}  // namespace engine
