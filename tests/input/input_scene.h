#pragma once
// A headless scene for the pointer, joystick and camera tests: a 1080 x 1920 canvas with a
// button and a second box, the event system with the game's input module, the input
// controller, and a game camera away from the origin, pitched and turned, so that
// nothing lines up with the world by chance.
#include <gtest/gtest.h>

#include <string>

#include "camera/camera_agent.h"
#include "camera/camera_controller.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "input/custom_standalone_input_module.h"
#include "input/input_controller.h"
#include "tests/support/scene_harness.h"

namespace inputtest {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using haulhold::InputController;

// Counts the clicks it takes.
struct Clicks : engine::Component, engine::IPointerClickHandler {
  int count = 0;
  void OnPointerClick(engine::PointerEventData&) override { ++count; }
};

// The flags that are set, by name, in declaration order: "" when none is.
inline std::string Flags(const InputController& c) {
  const std::pair<const char*, bool> flags[] = {
      {"PointerDown", c.GetPointerDown()},       {"PointerDownOnScene", c.GetPointerDownOnScene()},
      {"PointerDownOnUI", c.GetPointerDownOnUI()}, {"PointerUp", c.GetPointerUp()},
      {"PointerUpOnScene", c.GetPointerUpOnScene()}, {"PointerUpOnUI", c.GetPointerUpOnUI()},
      {"PointerHeld", c.GetPointerHeld()},       {"PointerHeldOnScene", c.GetPointerHeldOnScene()},
      {"PointerHeldOnUI", c.GetPointerHeldOnUI()}, {"TouchHeld", c.GetTouchHeld()},
      {"TouchHeldOnScene", c.GetTouchHeldOnScene()}, {"TouchHeldOnUI", c.GetTouchHeldOnUI()},
      {"MouseHeld", c.GetMouseHeld()},           {"MouseHeldOnScene", c.GetMouseHeldOnScene()},
      {"MouseHeldOnUI", c.GetMouseHeldOnUI()},   {"Swipe", c.GetSwipe()},
      {"SwipeOnScene", c.GetSwipeOnScene()},     {"SwipeOnUI", c.GetSwipeOnUI()},
  };
  std::string out;
  for (const auto& [name, set] : flags) {
    if (!set) continue;
    if (!out.empty()) out += ' ';
    out += name;
  }
  return out;
}

struct InputScene {
  // Screen points inside the button, inside the other box, and on the scene.
  static constexpr Vector2 kOnButton{200, 200};
  static constexpr Vector2 kOnBox{700, 700};
  static constexpr Vector2 kOnScene{540, 1500};

  explicit InputScene(double deltaTime = 0.125) : h(Config(deltaTime)) {
    engine::Scene& scene = h.scene();
    // The controller comes first: it finds the event system before that has been created.
    controller = &scene.CreateObject("InputController").AddComponent<InputController>();

    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::CanvasScaler>();
    canvas = &canvasObject;
    button = &Box("button", {100, 100, 200, 200});
    buttonClicks = &button->AddComponent<Clicks>();
    box = &Box("box", {600, 600, 200, 200});
    boxClicks = &box->AddComponent<Clicks>();

    GameObject& events = scene.CreateObject("EventSystem");
    eventSystem = &events.AddComponent<engine::EventSystem>();
    module = &events.AddComponent<haulhold::CustomStandaloneInputModule>();

    GameObject& cam = scene.CreateObject("Main Camera");
    cam.transform().SetPosition({3, 12, -8});
    cam.transform().SetRotation(engine::Quaternion::Euler(40, 25, 0));
    camera = &cam.AddComponent<engine::Camera>();
    agent = &cam.AddComponent<haulhold::CameraAgent>();
    scene.CreateObject("CameraController").AddComponent<haulhold::CameraController>().camera = agent;
  }

  static hh_test::HarnessConfig Config(double deltaTime) {
    hh_test::HarnessConfig c;
    c.deltaTime = deltaTime;
    return c;
  }

  // A raycast-target image at `pixels`, anchored at the canvas's lower left.
  GameObject& Box(const std::string& name, engine::Rect pixels) {
    GameObject& o = h.scene().CreateObject(name, &canvas->transform());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(pixels.size());
    rt.SetAnchoredPosition(pixels.position());
    o.AddComponent<engine::Image>();
    return o;
  }

  // The screen point of a point in the camera's own space.
  Vector2 ScreenOf(Vector3 cameraLocal) const {
    Vector3 s = camera->WorldToScreenPoint(camera->transform().TransformPoint(cameraLocal));
    return {s.x, s.y};
  }

  std::string Flags() const { return inputtest::Flags(*controller); }

  hh_test::SceneHarness h;
  InputController* controller;
  GameObject* canvas;
  GameObject* button;
  Clicks* buttonClicks;
  GameObject* box;
  Clicks* boxClicks;
  engine::EventSystem* eventSystem;
  haulhold::CustomStandaloneInputModule* module;
  engine::Camera* camera;
  haulhold::CameraAgent* agent;
};

}  // namespace inputtest
