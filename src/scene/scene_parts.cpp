/*
 * Creates the objects that several scenes share and hands back the parts their callers still have
 * to wire up. The returned references and pointers are to components that live on scene objects,
 * so callers borrow them. AddPointer and AddGameCamera each set up one half of the joystick, the
 * input and the picture, and their numbers have to fit together. AddLevelControllers and AddPlayer
 * take their tuning from the settings and get prefabs or the backpack from the level builder.
 */
#include "scene/scene_parts.h"

#include "art/art_library.h"
#include "art/characters.h"
#include "art/particles.h"
#include "camera/camera_agent.h"
#include "camera/camera_controller.h"
#include "camera/camera_fit.h"
#include "camera/keep_in_sight.h"
#include "engine/core/scene.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/buildings/fractions_controller.h"
#include "game/carrying/resources_controller.h"
#include "game/characters/player.h"
#include "game/characters/player_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/levels_generator.h"
#include "input/custom_standalone_input_module.h"
#include "input/input_controller.h"
#include "input/input_joy_stick.h"
#include "input/joystick_ui.h"
#include "presentation/particles_controller.h"
#include "presentation/visual_effect.h"
#include "scene/level_builder.h"
#include "ui/currency_view_controller.h"

namespace haulhold {

namespace {
const engine::Vector3 kCameraOffset{0, 11, -13};
// Thirteen units ahead, a line of sight tilted down by 36 degrees has dropped about 9.4 of the
// camera's 11 units of height. The middle of the view therefore passes some 1.6 units above the
// target's origin. Change the offset and the pitch together to keep the character framed.
const float kCameraPitch = 36;
const float kFieldOfView = 50;
}

LevelControllers AddLevelControllers(engine::Scene& scene, const GameSettings& settings, const LevelBuilder& builder) {
  ArtLibrary& art = ArtLibrary::Of(scene);
  engine::GameObject& controllers = scene.CreateObject("Controllers");
  auto& fractions = controllers.AddComponent<FractionsController>();
  fractions.fractionsColors.assign(settings.fractionColors.begin(), settings.fractionColors.end());
  fractions.fractionsMaterials = art.FractionMaterials();
  fractions.layers = kTerritoryLayers;
  auto& resources = controllers.AddComponent<ResourcesController>();
  resources.resoucesPackSmallPrefab = builder.PackPrefab(settings.resourcePacks.small, "SmallPack");
  resources.resoucesPackMediumPrefab = builder.PackPrefab(settings.resourcePacks.medium, "MediumPack");
  resources.resoucesPackBigPrefab = builder.PackPrefab(settings.resourcePacks.big, "BigPack");
  auto& icons = controllers.AddComponent<CurrencyViewController>();
  // The position in the list follows this order, Wood at 0, Stone at 1, Brick at 2, so a new type
  // belongs at the place its value calls for.
  for (CurrencyType type : {CurrencyType::Wood, CurrencyType::Stone, CurrencyType::Brick})
    icons.currencySprites.push_back(art.CurrencySprite(type));

  // One shared smoke puff for every building and bot.
  engine::GameObject& smokeObject = scene.CreateObject("Effects");
  engine::ParticleSystem& smoke = AddSmokePuff(smokeObject, art);
  auto& smokeEffect = smoke.gameObject().AddComponent<VisualEffect>();
  auto& particles = controllers.AddComponent<ParticlesController>();
  // The controller holds the VisualEffect wrapper, not the particle system, so the wrapper has to
  // be added to the smoke's own object first.
  particles.smokePs = &smokeEffect;

  LevelControllers out;
  out.object = &controllers;
  out.currencyView = &icons;
  out.particles = &particles;
  out.flow = &controllers.AddComponent<LevelController>();
  out.generator = &controllers.AddComponent<LevelsGenerator>();
  return out;
}

Player& AddPlayer(engine::Scene& scene, const GameSettings& settings, const LevelBuilder& builder) {
  ArtLibrary& art = ArtLibrary::Of(scene);
  engine::GameObject& character = scene.CreateObject("Player");
  character.SetLayer(kCharacterLayer);
  // The capsule is 1.8 high and centred at 0.9, so its foot is at the object's origin and the
  // character stands on the ground at y 0.
  character.AddComponent<engine::CharacterController>(0.45f, 1.8f, engine::Vector3{0, 0.9f, 0});
  character.AddComponent<KeepInSight>();
  // Comes before the backpack and the Player component: the look supplies the holder the backpack
  // is attached to and the animator the view module plays.
  CharacterLook look = AddCharacterLook(character, art, settings.player.fraction);
  const BackpackSettings& b = settings.backpack;
  Backpack& backpack =
      builder.AddBackpack(character, look.backpackHolder->gameObject(), b.widthCount, b.heightCount, b.depthCount);
  auto& player = character.AddComponent<Player>();
  // The same number picks the look above, so the character's appearance and its side in the game
  // agree.
  player.fractions = {static_cast<FractionType>(settings.player.fraction)};
  player.MovementModule().speed = settings.player.speed;
  player.MovementModule().rotate = settings.player.rotate;
  player.MovementModule().rotationSmoothness = settings.player.rotationSmoothness;
  player.ResourcesModule().backpack = &backpack;
  player.ResourcesModule().unloadDuration = settings.flight.unloadDuration;
  player.ResourcesModule().unloadInterval = settings.flight.unloadInterval;
  player.ViewModule().animator = look.animator;
  // What buildings' detectors look for.
  engine::GameObject& trigger = scene.CreateObject("Collider", &character.transform());
  // The tag sits on this child and not on the character itself, so code that gets the collider's
  // object has to go up to the parent to reach the Player.
  trigger.SetTag("Player");
  trigger.SetLayer(kCharacterLayer);
  // At 0.6 it is wider than the 0.45 body, so it sticks out 0.15 all round and can touch a
  // detector before the body is stopped.
  trigger.AddComponent<engine::SphereCollider>(0.6f, engine::Vector3{0, 0.9f, 0}).SetIsTrigger(true);
  scene.CreateObject("PlayerController").AddComponent<PlayerController>().player = &player;
  return player;
}

void AddPointer(engine::Scene& scene) {
  scene.CreateObject("InputController").AddComponent<InputController>();
  auto& stick = scene.CreateObject("InputJoyStick").AddComponent<InputJoyStick>();
  stick.radius = 0.08f;
  // The same value as the `z` AddGameCamera gives the JoystickUI; change both together, or the
  // input and the picture no longer use one depth.
  stick.camZ = 1;
  engine::GameObject& events = scene.CreateObject("EventSystem");
  events.AddComponent<engine::EventSystem>();
  events.AddComponent<CustomStandaloneInputModule>();
}

CameraAgent& AddGameCamera(engine::Scene& scene, engine::GameObject& target) {
  engine::GameObject& cam = scene.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  // The agent gets the same offset below, so the camera starts where following the target would
  // put it and has no distance to make up.
  cam.transform().SetPosition(target.transform().Position() + kCameraOffset);
  cam.transform().SetRotation(engine::Quaternion::Euler(kCameraPitch, 0, 0));
  auto& camera = cam.AddComponent<engine::Camera>();
  camera.SetFieldOfView(kFieldOfView);
  // CameraFit starts from the same angle as the camera itself, so both take it from the one
  // constant.
  cam.AddComponent<CameraFit>().fieldOfView = kFieldOfView;
  auto& agent = cam.AddComponent<CameraAgent>();
  agent.target = &target;
  agent.positionOffset = kCameraOffset;
  scene.CreateObject("CameraController").AddComponent<CameraController>().camera = &agent;

  // The joystick's ring and knob sit on a plane just in front of the camera.
  engine::GameObject& stick = scene.CreateObject("JoystickCanvas", &cam.transform());
  // In world space the sizes below are scene units, not pixels. The canvas is a child of the
  // camera, so it keeps its place in the view as the camera moves.
  stick.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
  stick.AddComponent<engine::RectTransform>();
  ArtLibrary& art = ArtLibrary::Of(scene);
  auto image = [&](const char* name, const char* sprite, float size, engine::Color color) -> engine::Image& {
    engine::GameObject& o = scene.CreateObject(name, &stick.transform());
    o.AddComponent<engine::RectTransform>().SetSizeDelta({size, size});
    auto& img = o.AddComponent<engine::Image>();
    img.sprite = art.GetSprite(sprite);
    img.color = color;
    // The pictures lie where the player's finger is, so they must not take the pointer hits
    // themselves.
    img.raycastTarget = false;
    return img;
  };
  auto& ui = scene.CreateObject("Joystick").AddComponent<JoystickUI>();
  // A ring 0.16 across has a radius of 0.08, the radius AddPointer gives the stick.
  ui.outline = &image("Outline", "ring", 0.16f, {1, 1, 1, 0.6f});
  ui.point = &image("Knob", "knob", 0.07f, {1, 1, 1, 0.9f});
  ui.radius = 0.05f;
  ui.z = 1;
  return agent;
}

}  // namespace haulhold
