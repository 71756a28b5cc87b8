// Static game state ends with its scene, so one process can run many scenes.
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "engine/core/scene_singleton.h"
#include "engine/core/scene_static.h"
#include "engine/platform/headless/driver.h"

namespace {

// Mimics game code that keeps its instance and an event in statics. Both belong to the scene and
// are reached through * and ->, while the plain counter outlives it.
class Controller : public engine::Component {
 public:
  static inline engine::SceneStatic<Controller*> instance;
  static inline engine::SceneStatic<engine::Event<>> onSomething;
  static inline int destroyed = 0;
  void Awake() override { *instance = this; }
  void OnDestroy() override {
    ++destroyed;
    // Clears the pointer only if it is still its own, so a late destruction cannot wipe out a
    // newer instance.
    if (*instance == this) *instance = nullptr;
  }
};

TEST(SceneStatics, AreResetWhenTheSceneIsTornDown) {
  // An ordinary static is not reset with the scene, so it is set here in case the test is repeated
  // in one process.
  Controller::destroyed = 0;
  for (int run = 0; run < 3; ++run) {
    // Created inside the loop, so each round tears its scene down before the next one begins.
    engine::headless::Driver d;
    d.scene().CreateObject("c").AddComponent<Controller>();
    d.Step();
    EXPECT_NE(*Controller::instance, nullptr);
    Controller::onSomething->Add([] {});
    EXPECT_EQ(Controller::onSomething->ListenerCount(), 1) << "a listener left over from run " << run - 1;
  }
  EXPECT_EQ(*Controller::instance, nullptr);
  EXPECT_FALSE(Controller::onSomething->HasListeners());
  EXPECT_EQ(Controller::destroyed, 3) << "teardown gives components their destruction callback";
}

// A singleton that notes what it could see of itself when created.
class Hud : public engine::SceneSingleton<Hud> {
 public:
  bool sawItselfInAwake = false;
  // Records whether the instance is already published when Awake runs.
  void Awake() override { sawItselfInAwake = Instance() == this; }
};

TEST(SceneSingletons, PublishFromCreationUntilDestroyed) {
  engine::headless::Driver d;
  engine::GameObject& first = d.scene().CreateObject("hud");
  // Deactivated before the component is added; otherwise Awake would run and publish it straight
  // away.
  first.SetActive(false);
  Hud& a = first.AddComponent<Hud>();
  d.Step();
  EXPECT_EQ(Hud::Instance(), nullptr) << "an object never active is not created yet";
  first.SetActive(true);
  EXPECT_EQ(Hud::Instance(), &a);
  EXPECT_TRUE(a.sawItselfInAwake);

  Hud& b = d.scene().CreateObject("hud again").AddComponent<Hud>();
  EXPECT_EQ(Hud::Instance(), &b) << "a newer one replaces it";
  d.scene().Destroy(first);
  d.Step();
  EXPECT_EQ(Hud::Instance(), &b) << "destroying the older one leaves the newer";
  d.scene().Destroy(b.gameObject());
  d.Step();
  EXPECT_EQ(Hud::Instance(), nullptr);
}

TEST(SceneSingletons, EndWithTheirScene) {
  {
    engine::headless::Driver d;
    d.scene().CreateObject("hud").AddComponent<Hud>();
    d.Step();
    ASSERT_NE(Hud::Instance(), nullptr);
  }
  EXPECT_EQ(Hud::Instance(), nullptr);
}

}  // namespace
