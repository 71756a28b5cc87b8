#pragma once
// Animators: a small state machine driven by triggers, with float, int and bool
// parameters by name or by hash. The desktop renderer reads the current state, its
// time and the parameters to pose what it draws; tests read what was fired.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// A state machine shared by every animator that uses it.
struct AnimatorController {
  struct State {
    std::string name;
    float length = 1;  // seconds of one loop at speed 1
    bool loop = true;
  };
  // Taken when its trigger is set and the animator is in `from` ("" for any state).
  struct Transition {
    std::string from;
    std::string to;
    std::string trigger;
  };
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::string defaultState;
};

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {}

  // The same hash for the same name, in every run.
  static int StringToHash(std::string_view name);

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }

  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
  void SetFloat(int hash, float v) { floats_[hash] = v; }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int hash) const;
  void SetBool(std::string_view name, bool v) { bools_[StringToHash(name)] = v; }
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int v) { ints_[StringToHash(name)] = v; }
  int GetInteger(std::string_view name) const;

  // Jumps to a state by name at its start.
  void Play(std::string_view state);
  const std::string& CurrentState() const { return state_; }
  // Seconds spent in the current state (scaled by `speed`).
  float StateTime() const { return stateTime_; }
  // 0..1 through the current loop of the state.
  float NormalizedTime() const;
  float speed = 1;

  // Every trigger set, by hash, oldest first (tests read it).
  const std::vector<int>& FiredTriggers() const { return fired_; }
  int FiredCount(std::string_view trigger) const;
  void ClearFired() { fired_.clear(); }

  void Awake() override;
  void Update() override;

 private:
  void EnterState(const std::string& name);
  void TakeTransitions();

  std::shared_ptr<const AnimatorController> controller_;
  std::unordered_map<int, float> floats_;
  std::unordered_map<int, bool> bools_;
  std::unordered_map<int, int> ints_;
  std::vector<int> pendingTriggers_;
  std::vector<int> fired_;
  std::string state_;
  float stateTime_ = 0;
};

}  // namespace engine
