// Static game state ends with its scene, so one process can run many scenes.
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "engine/core/scene_static.h"
#include "engine/platform/headless/driver.h"

namespace {

class Controller : public engine::Component {
 public:
  static inline engine::SceneStatic<Controller*> instance;
  static inline engine::SceneStatic<engine::Event<>> onSomething;
  static inline int destroyed = 0;
  void Awake() override { *instance = this; }
  void OnDestroy() override {
    ++destroyed;
    if (*instance == this) *instance = nullptr;
  }
};

TEST(SceneStatics, AreResetWhenTheSceneIsTornDown) {
  Controller::destroyed = 0;
  for (int run = 0; run < 3; ++run) {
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

}  // namespace
