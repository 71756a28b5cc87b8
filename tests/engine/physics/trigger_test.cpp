// Triggers: which pairs report, in what order, and which endings stay silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/headless/driver.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Vector3;

// Writes "<object> enter|stay|exit <other>" lines into a shared log.
struct Recorder : engine::Component {
  explicit Recorder(std::vector<std::string>* log) : log(log) {}
  std::vector<std::string>* log;
  void OnTriggerEnter(Collider& o) override { log->push_back(Name() + " enter " + o.Name()); }
  void OnTriggerStay(Collider& o) override { log->push_back(Name() + " stay " + o.Name()); }
  void OnTriggerExit(Collider& o) override { log->push_back(Name() + " exit " + o.Name()); }
};

struct TriggerTest : ::testing::Test {
  TriggerTest() {
    // One physics step per frame.
    scene().time().fixedDeltaTime = 1.0 / 64;
    scene().Start();
  }
  engine::Scene& scene() { return driver.scene(); }

  GameObject& Ball(const std::string& name, Vector3 at, bool trigger, bool body) {
    GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<engine::SphereCollider>(0.5f).SetIsTrigger(trigger);
    if (body) o.AddComponent<engine::KinematicBody>();
    o.AddComponent<Recorder>(&log);
    return o;
  }
  // One frame; returns what it logged.
  std::vector<std::string> Frame() {
    log.clear();
    driver.Step();
    return log;
  }

  engine::headless::Driver driver;  // 1/64 s frames
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(TriggerTest, APairNeedsATriggerAndSomethingThatMovesByItself) {
  struct Case {
    bool aTrigger, aBody, bTrigger, bBody;
    bool reports;
  } cases[] = {
      {true, true, false, false, true},    // moving trigger meets a resting solid
      {false, true, true, false, true},    // moving solid meets a resting trigger
      {true, true, true, true, true},      // two moving triggers
      {true, false, true, false, false},   // two resting triggers
      {false, true, false, false, false},  // no trigger at all
  };
  for (const Case& c : cases) {
    Ball("a", {0, 0, 0}, c.aTrigger, c.aBody);
    Ball("b", {0.8f, 0, 0}, c.bTrigger, c.bBody);
    Lines got = Frame();
    Lines want = c.reports ? Lines{"a enter b", "b enter a"} : Lines{};
    EXPECT_EQ(got, want) << c.aTrigger << c.aBody << c.bTrigger << c.bBody;
    for (auto* r : scene().RootObjects()) scene().Destroy(r->gameObject());
    driver.Step();
  }
}

TEST_F(TriggerTest, EnterThenStayEveryStepThenExit) {
  GameObject& mover = Ball("mover", {-3, 0, 0}, true, true);
  Ball("item", {0, 0, 0}, true, false);
  EXPECT_EQ(Frame(), Lines{});
  mover.transform().SetPosition({-0.5f, 0, 0});
  EXPECT_EQ(Frame(), (Lines{"mover enter item", "item enter mover"}));
  EXPECT_EQ(Frame(), (Lines{"mover stay item", "item stay mover"}));
  mover.transform().SetPosition({0.5f, 0, 0});  // moved but still overlapping
  EXPECT_EQ(Frame(), (Lines{"mover stay item", "item stay mover"}));
  mover.transform().SetPosition({3, 0, 0});
  EXPECT_EQ(Frame(), (Lines{"mover exit item", "item exit mover"}));
  EXPECT_EQ(Frame(), Lines{});
}

TEST_F(TriggerTest, ExitsThenEntersThenStaysEachInCreationOrder) {
  GameObject& mover = Ball("mover", {0, 0, 0}, true, true);
  Ball("a", {0.6f, 0, 0}, true, false);   // stays
  Ball("b", {-0.6f, 0, 0}, true, false);  // left behind
  Ball("c", {1.4f, 0, 0}, true, false);   // entered next
  Ball("d", {0, 0, 0.6f}, true, false);   // stays
  Frame();
  mover.transform().SetPosition({0.5f, 0, 0});
  EXPECT_EQ(Frame(), (Lines{"mover exit b", "b exit mover", "mover enter c", "c enter mover", "mover stay a",
                            "a stay mover", "mover stay d", "d stay mover"}));
}

TEST_F(TriggerTest, DisablingDeactivatingOrDestroyingEndsSilentlyAndComingBackEntersAfresh) {
  GameObject& mover = Ball("mover", {0, 0, 0}, true, true);
  GameObject& holder = scene().CreateObject("holder");
  GameObject& item = Ball("item", {0.5f, 0, 0}, true, false);
  item.transform().SetParent(&holder.transform());
  Frame();
  auto* collider = item.GetComponent<engine::SphereCollider>();

  collider->SetEnabled(false);
  EXPECT_EQ(Frame(), Lines{});
  collider->SetEnabled(true);
  EXPECT_EQ(Frame(), (Lines{"mover enter item", "item enter mover"}));

  // Off and on again between two steps still ends the old overlap.
  collider->SetEnabled(false);
  collider->SetEnabled(true);
  EXPECT_EQ(Frame(), (Lines{"mover enter item", "item enter mover"}));

  holder.SetActive(false);
  EXPECT_EQ(Frame(), Lines{});
  holder.SetActive(true);
  EXPECT_EQ(Frame(), (Lines{"mover enter item", "item enter mover"}));

  // Switching the body off and on changes nothing: the object still counts as moving,
  // so its overlaps neither end nor begin again.
  mover.GetComponent<engine::KinematicBody>()->SetEnabled(false);
  EXPECT_EQ(Frame(), (Lines{"mover stay item", "item stay mover"}));
  mover.GetComponent<engine::KinematicBody>()->SetEnabled(true);
  EXPECT_EQ(Frame(), (Lines{"mover stay item", "item stay mover"}));

  // Destroyed inside a fixed callback: the same step already ignores it.
  struct DestroyInFixedStep : engine::Component {
    GameObject* target = nullptr;
    void FixedUpdate() override {
      if (target) scene().Destroy(*target), target = nullptr;
    }
  };
  mover.AddComponent<DestroyInFixedStep>().target = &item;
  Frame();  // the new component starts
  EXPECT_EQ(Frame(), Lines{});
  EXPECT_EQ(Frame(), Lines{});
  EXPECT_EQ(scene().Module<engine::PhysicsWorld>().PairCount(), 0u);
}

TEST_F(TriggerTest, ACallbackThatSwitchesAColliderOffStopsTheRestOfItsEvents) {
  // The way a pick-up disables the item's collider from inside the enter callback.
  struct Picker : engine::Component {
    void OnTriggerEnter(Collider& o) override { o.SetEnabled(false); }
  };
  GameObject& mover = Ball("mover", {-3, 0, 0}, true, true);
  mover.AddComponent<Picker>();
  Ball("item", {0, 0, 0}, true, false);
  Ball("other", {0, 0, 0.4f}, true, false);
  Frame();
  mover.transform().SetPosition({0, 0, 0});
  // The recorder before the picker hears the enter; the item does not.
  EXPECT_EQ(Frame(), (Lines{"mover enter item", "mover enter other"}));
  EXPECT_EQ(Frame(), Lines{});
}

TEST_F(TriggerTest, CollidersOfOneBodyNeverPairAndChildrenMoveWithTheirBody) {
  GameObject& character = Ball("character", {0, 0, 0}, false, true);
  GameObject& sensor = Ball("sensor", {0, 0, 0}, true, false);
  sensor.transform().SetParent(&character.transform());
  Ball("item", {5, 0, 0}, true, false);
  EXPECT_EQ(Frame(), Lines{});
  // The sensor counts as moving through its parent's body; the character's own
  // solid ball (not a trigger) meets the resting trigger as well.
  character.transform().SetPosition({4.5f, 0, 0});
  EXPECT_EQ(Frame(), (Lines{"character enter item", "item enter character", "sensor enter item", "item enter sensor"}));
}

TEST_F(TriggerTest, AMoverCountsAsABodyAndASwitchedOffOneMeetsNothing) {
  GameObject& player = scene().CreateObject("player");
  player.AddComponent<engine::CharacterController>();
  player.AddComponent<Recorder>(&log);
  Ball("item", {0, 1, 0}, true, false);
  EXPECT_EQ(Frame(), (Lines{"player enter item", "item enter player"}));
  auto* mover = player.GetComponent<engine::CharacterController>();
  mover->SetEnabled(false);
  EXPECT_EQ(Frame(), Lines{});
  EXPECT_FALSE(mover->SimpleMove({1, 0, 0}));
  EXPECT_EQ(player.transform().Position(), Vector3(0, 0, 0));
  EXPECT_TRUE(engine::PhysicsWorld::Of(scene()).OverlapSphere({0, 1, 0}, 0.1f).size() == 1);  // the item only
  mover->SetEnabled(true);
  EXPECT_EQ(Frame(), (Lines{"player enter item", "item enter player"}));
}

TEST_F(TriggerTest, ASwitchedOffMoverEndsOnlyItsOwnOverlapsSilentlyAndEntersAfreshWhenOn) {
  GameObject& player = scene().CreateObject("player");
  auto& mover = player.AddComponent<engine::CharacterController>();
  player.AddComponent<Recorder>(&log);
  GameObject& sensor = Ball("sensor", {0, 1, 0}, true, false);
  sensor.transform().SetParent(&player.transform());
  Ball("item", {0, 1, 0.9f}, false, false);  // solid: only the sensor and the capsule meet it
  Ball("gate", {0, 1.9f, -0.7f}, true, false);  // a trigger the capsule meets, not the sensor
  EXPECT_EQ(Frame(), (Lines{"player enter gate", "gate enter player", "sensor enter item", "item enter sensor"}));

  mover.SetEnabled(false);
  EXPECT_EQ(Frame(), (Lines{"sensor stay item", "item stay sensor"}));
  mover.SetEnabled(true);
  EXPECT_EQ(Frame(), (Lines{"player enter gate", "gate enter player", "sensor stay item", "item stay sensor"}));
}

}  // namespace
