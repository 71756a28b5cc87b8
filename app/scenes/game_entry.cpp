// The `game` scene of the catalogue, the default: the whole game from its data.
#include <string>

#include "app/scenes/scene_catalog.h"
#include "scene/game_scene.h"
#include "scene/level_loader.h"

namespace haulhold::scenes {

bool BuildGame(engine::Scene& scene, const SceneRequest& request, std::string& error) {
  Loaded<GameData> game = LoadGameData(request.assets);
  if (!game) {
    error = game.error.Line();
    return false;
  }
  GameSceneOptions options;
  options.autopilot = request.autoplay;
  options.levels = request.levels;
  return BuildGameScene(scene, *game.data, options, error);
}

}  // namespace haulhold::scenes
