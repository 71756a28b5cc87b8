#include "scene/level_scene.h"

#include "art/art_library.h"
#include "art/characters.h"
#include "art/particles.h"
#include "camera/camera_agent.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "engine/storage/storage_module.h"
#include "game/buildings/fractions_controller.h"
#include "game/carrying/resources_controller.h"
#include "game/characters/player.h"
#include "game/characters/player_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/levels_generator.h"
#include "presentation/particles_controller.h"
#include "presentation/visual_effect.h"
#include "save/save_utility.h"
#include "scene/autopilot.h"
#include "scene/level_builder.h"
#include "scene/scene_parts.h"
#include "ui/currency_view_controller.h"

namespace haulhold {

namespace {

using engine::GameObject;
using engine::Vector3;

LevelsGenerator& AddControllers(engine::Scene& scene, const GameSettings& settings, const LevelBuilder& builder) {
  ArtLibrary& art = ArtLibrary::Of(scene);
  GameObject& controllers = scene.CreateObject("Controllers");
  auto& fractions = controllers.AddComponent<FractionsController>();
  fractions.fractionsColors.assign(settings.fractionColors.begin(), settings.fractionColors.end());
  fractions.fractionsMaterials = art.FractionMaterials();
  fractions.layers = kTerritoryLayers;
  auto& resources = controllers.AddComponent<ResourcesController>();
  resources.resoucesPackSmallPrefab = builder.PackPrefab(settings.resourcePacks.small, "SmallPack");
  resources.resoucesPackMediumPrefab = builder.PackPrefab(settings.resourcePacks.medium, "MediumPack");
  resources.resoucesPackBigPrefab = builder.PackPrefab(settings.resourcePacks.big, "BigPack");
  auto& icons = controllers.AddComponent<CurrencyViewController>();
  for (CurrencyType type : {CurrencyType::Wood, CurrencyType::Stone, CurrencyType::Brick})
    icons.currencySprites.push_back(art.CurrencySprite(type));

  // One shared smoke puff for every building and bot.
  GameObject& smokeObject = scene.CreateObject("Effects");
  engine::ParticleSystem& smoke = AddSmokePuff(smokeObject, art);
  auto& smokeEffect = smoke.gameObject().AddComponent<VisualEffect>();
  auto& particles = controllers.AddComponent<ParticlesController>();
  particles.smokePs = &smokeEffect;

  auto& generator = controllers.AddComponent<LevelsGenerator>();
  controllers.AddComponent<LevelController>();
  return generator;
}

Player& AddPlayer(engine::Scene& scene, const GameSettings& settings, const LevelBuilder& builder) {
  ArtLibrary& art = ArtLibrary::Of(scene);
  GameObject& character = scene.CreateObject("Player");
  character.SetLayer(kCharacterLayer);
  character.AddComponent<engine::CharacterController>(0.45f, 1.8f, Vector3{0, 0.9f, 0});
  CharacterLook look = AddCharacterLook(character, art, settings.player.fraction);
  const BackpackSettings& b = settings.backpack;
  Backpack& backpack =
      builder.AddBackpack(character, look.backpackHolder->gameObject(), b.widthCount, b.heightCount, b.depthCount);
  auto& player = character.AddComponent<Player>();
  player.fractions = {static_cast<FractionType>(settings.player.fraction)};
  player.MovementModule().speed = settings.player.speed;
  player.MovementModule().rotate = settings.player.rotate;
  player.MovementModule().rotationSmoothness = settings.player.rotationSmoothness;
  player.ResourcesModule().backpack = &backpack;
  player.ResourcesModule().unloadDuration = settings.flight.unloadDuration;
  player.ResourcesModule().unloadInterval = settings.flight.unloadInterval;
  player.ViewModule().animator = look.animator;
  // What buildings' detectors look for.
  GameObject& trigger = scene.CreateObject("Collider", &character.transform());
  trigger.SetTag("Player");
  trigger.SetLayer(kCharacterLayer);
  trigger.AddComponent<engine::SphereCollider>(0.6f, Vector3{0, 0.9f, 0}).SetIsTrigger(true);
  scene.CreateObject("PlayerController").AddComponent<PlayerController>().player = &player;
  return player;
}

const LevelData* FindLevel(const GameData& game, const std::string& name) {
  for (const auto* list : {&game.starting, &game.random})
    for (const LevelData& level : *list)
      if (level.name == name) return &level;
  return nullptr;
}

}  // namespace

bool BuildLevelScene(engine::Scene& scene, const GameData& game, const LevelSceneOptions& options,
                     std::string& error) {
  const LevelData* level = FindLevel(game, options.level);
  if (!level) {
    error = "there is no level '" + options.level + "'";
    return false;
  }
  ArtLibrary& art = ArtLibrary::Of(scene);
  art.ApplyRenderSettings();
  if (auto* storage = scene.FindModule<engine::Storage>()) SaveUtility::SetPreferences(&storage->Preferences());

  LevelBuilder builder(art, game.settings);
  AddPointer(scene);
  LevelsGenerator& generator = AddControllers(scene, game.settings, builder);
  Player& player = AddPlayer(scene, game.settings, builder);
  CameraAgent& camera = AddGameCamera(scene, player.gameObject());

  generator.startingLevelPrefabs.push_back(builder.LevelPrefab(*level));
  auto& session = scene.CreateObject("LevelSession").AddComponent<LevelSession>();
  session.levelName = level->name;
  session.camera = &camera;
  if (options.autopilot) scene.CreateObject("Autopilot").AddComponent<Autopilot>();
  return true;
}

void LevelSession::Start() {
  LevelsGenerator* generator = LevelsGenerator::Instance();
  LevelController* flow = LevelController::Instance();
  PlayerController* controller = PlayerController::Inctance();
  if (!generator || !flow || !controller || !controller->Player()) return;
  generator->SpawnCurrentLevel();
  Character& player = *controller->Player();
  player.Stop();
  player.Reset();
  // The camera starts where it follows from, not sweeping in from the origin.
  if (CameraAgent* camera = this->camera.Get())
    camera->transform().SetPosition(player.transform().Position() + camera->positionOffset);
  flow->StartLevel();
  startedAt_ = time().time;
}

void LevelSession::Update() {
  if (result_) return;
  LevelController* flow = LevelController::Instance();
  if (!flow || !(flow->IsLevelCompleted || flow->IsLevelFailed)) return;
  result_ = Result{flow->IsLevelCompleted, time().time - startedAt_};
  engine::Log::Debug(ResultLine());
}

std::string LevelSession::ResultLine() const {
  if (!result_) return {};
  return engine::Format("Level {0}: {1} in {2:F1} s of game time", levelName, result_->won ? "won" : "lost",
                        result_->seconds);
}

}  // namespace haulhold
