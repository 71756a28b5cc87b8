#include "scene/scene_parts.h"

#include "art/art_library.h"
#include "camera/camera_agent.h"
#include "camera/camera_controller.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "input/custom_standalone_input_module.h"
#include "input/input_controller.h"
#include "input/input_joy_stick.h"
#include "input/joystick_ui.h"

namespace haulhold {

namespace {
const engine::Vector3 kCameraOffset{0, 11, -13};
}

void AddPointer(engine::Scene& scene) {
  scene.CreateObject("InputController").AddComponent<InputController>();
  auto& stick = scene.CreateObject("InputJoyStick").AddComponent<InputJoyStick>();
  stick.radius = 0.08f;
  stick.camZ = 1;
  engine::GameObject& events = scene.CreateObject("EventSystem");
  events.AddComponent<engine::EventSystem>();
  events.AddComponent<CustomStandaloneInputModule>();
}

CameraAgent& AddGameCamera(engine::Scene& scene, engine::GameObject& target) {
  engine::GameObject& cam = scene.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition(target.transform().Position() + kCameraOffset);
  cam.transform().SetRotation(engine::Quaternion::Euler(36, 0, 0));
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.SetFieldOfView(50);
  auto& agent = cam.AddComponent<CameraAgent>();
  agent.target = &target;
  agent.positionOffset = kCameraOffset;
  scene.CreateObject("CameraController").AddComponent<CameraController>().camera = &agent;

  // The joystick's ring and knob sit on a plane just in front of the camera.
  engine::GameObject& stick = scene.CreateObject("JoystickCanvas", &cam.transform());
  stick.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
  stick.AddComponent<engine::RectTransform>();
  ArtLibrary& art = ArtLibrary::Of(scene);
  auto image = [&](const char* name, const char* sprite, float size, engine::Color color) -> engine::Image& {
    engine::GameObject& o = scene.CreateObject(name, &stick.transform());
    o.AddComponent<engine::RectTransform>().SetSizeDelta({size, size});
    auto& img = o.AddComponent<engine::Image>();
    img.sprite = art.GetSprite(sprite);
    img.color = color;
    img.raycastTarget = false;
    return img;
  };
  auto& ui = scene.CreateObject("Joystick").AddComponent<JoystickUI>();
  ui.outline = &image("Outline", "ring", 0.16f, {1, 1, 1, 0.6f});
  ui.point = &image("Knob", "knob", 0.07f, {1, 1, 1, 0.9f});
  ui.radius = 0.05f;
  ui.z = 1;
  return agent;
}

}  // namespace haulhold
