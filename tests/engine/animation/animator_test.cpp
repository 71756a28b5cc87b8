/*
 * Drives an Animator two ways: inside a headless scene, where triggers and stepped frames move a
 * three-state controller, and bare, where parameters are read back by name and by hash. Both ways
 * lean on StringToHash, whose results are pinned as literal numbers.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include "engine/platform/headless/driver.h"

namespace {

std::shared_ptr<engine::AnimatorController> CharacterController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->states = {{"Idle", 1.0f, true}, {"Run", 0.5f, true}, {"Dance", 2.0f, false}};
  c->transitions = {{"", "Idle", "Idle"}, {"", "Run", "Run"}, {"Idle", "Dance", "Dance"}};
  c->defaultState = "Idle";
  return c;
}

TEST(Animator, TriggersMoveBetweenStatesAndAreRecorded) {
  engine::headless::DriverConfig cfg;
  cfg.deltaTime = 0.125;
  engine::headless::Driver d(cfg);
  auto& a = d.scene().CreateObject("hero").AddComponent<engine::Animator>(CharacterController());
  d.Step();
  EXPECT_EQ(a.CurrentState(), "Idle");
  a.SetTrigger("Run");
  EXPECT_EQ(a.CurrentState(), "Run");
  a.SetTrigger("Dance");  // no transition from Run: it waits
  EXPECT_EQ(a.CurrentState(), "Run");
  // Three frames of 0.125 s, a binary fraction, so the sum is exactly 0.375 s.
  d.RunFrames(3);
  EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.75f);  // 0.375 s into a 0.5 s loop
  a.SetTrigger(engine::Animator::StringToHash("Idle"));
  EXPECT_EQ(a.CurrentState(), "Dance") << "the waiting Dance trigger is taken from Idle";
  EXPECT_EQ(a.FiredCount("Run"), 1);
  EXPECT_EQ(a.FiredCount("Idle"), 1);
  // Run, Idle and Dance: the waiting trigger is recorded once, when taken, though it was set
  // before Idle.
  EXPECT_EQ(a.FiredTriggers().size(), 3u);
}

TEST(Animator, ParametersByNameAndHashAreTheSame) {
  engine::Animator a;
  a.SetFloat("Speed", 0.5f);
  EXPECT_FLOAT_EQ(a.GetFloat(engine::Animator::StringToHash("Speed")), 0.5f);
  EXPECT_FLOAT_EQ(a.GetFloat("Missing"), 0.0f);
  // The same id in every run and on every platform (data and shaders compute it too).
  EXPECT_EQ(engine::Animator::StringToHash("Speed"), 174817312);
  EXPECT_EQ(engine::Animator::StringToHash("Run"), -1923619222);
}

}  // namespace
