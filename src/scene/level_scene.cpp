/*
 * Sets up the objects that play one level, then starts that level and times it. BuildLevelScene
 * resolves the template's name, adds the controllers, the player and the camera, and hands the
 * level's prefab to the generator. It does not spawn the level: that is left to
 * LevelSession::Start, which reaches the controllers through their singletons.
 * LevelSession::Update then polls the flow until the level is completed or failed, and keeps that
 * first result.
 */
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

// The starting list is searched first, so a name found in both lists gives the starting level. The
// pointer leads into `game` and holds only while its lists stay unchanged.
const LevelData* FindLevel(const GameData& game, const std::string& name) {
  for (const auto* list : {&game.starting, &game.random})
    for (const LevelData& level : *list)
      if (level.name == name) return &level;
  return nullptr;
}

}  // namespace

bool BuildLevelScene(engine::Scene& scene, const GameData& game, const LevelSceneOptions& options,
                     std::string& error) {
  // Looked up before anything is added, so an unknown name leaves the scene untouched.
  const LevelData* level = FindLevel(game, options.level);
  if (!level) {
    error = "there is no level '" + options.level + "'";
    return false;
  }
  ArtLibrary& art = ArtLibrary::Of(scene);
  art.ApplyRenderSettings();
  // Storage is optional here: a scene without the module is still built.
  if (auto* storage = scene.FindModule<engine::Storage>()) SaveUtility::SetPreferences(&storage->Preferences());

  LevelBuilder builder(art, game.settings);
  AddPointer(scene);
  LevelsGenerator& generator = *AddLevelControllers(scene, game.settings, builder).generator;
  Player& player = AddPlayer(scene, game.settings, builder);
  CameraAgent& camera = AddGameCamera(scene, player.gameObject());

  // The prefab must be in the list before the session's Start asks the generator for the current
  // level.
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
  // With a controller or the player's character absent, the session returns before spawning, and
  // the level is never started.
  if (!generator || !flow || !controller || !controller->Player()) return;
  generator->SpawnCurrentLevel();
  Character& player = *controller->Player();
  player.Stop();
  // Reset comes before the camera is placed, because the camera's position is computed from the
  // player's.
  player.Reset();
  // The camera starts where it follows from, not sweeping in from the origin.
  if (CameraAgent* camera = this->camera.Get())
    camera->transform().SetPosition(player.transform().Position() + camera->positionOffset);
  flow->StartLevel();
  startedAt_ = time().time;
}

void LevelSession::Update() {
  // The first result stays: later changes of the flow's flags neither replace it nor log a second
  // line.
  if (result_) return;
  LevelController* flow = LevelController::Instance();
  if (!flow || !(flow->IsLevelCompleted || flow->IsLevelFailed)) return;
  // Completed wins if both flags are set. A start at 2.0 and a flag seen at 96.2 give 94.2
  // seconds.
  result_ = Result{flow->IsLevelCompleted, time().time - startedAt_};
  engine::Log::Debug(ResultLine());
}

std::string LevelSession::ResultLine() const {
  if (!result_) return {};
  return engine::Format("Level {0}: {1} in {2:F1} s of game time", levelName, result_->won ? "won" : "lost",
                        result_->seconds);
}

}  // namespace haulhold
