// The `level` scene of the catalogue: one template of the game's data played to its end.
#include <string>

#include "app/scenes/scene_catalog.h"
#include "scene/level_loader.h"
#include "scene/level_scene.h"

namespace haulhold::scenes {

bool BuildLevel(engine::Scene& scene, const SceneRequest& request, std::string& error) {
  Loaded<GameData> game = LoadGameData(request.assets);
  if (!game) {
    error = game.error.Line();
    return false;
  }
  LevelSceneOptions options;
  options.autopilot = request.autoplay;
  options.level = std::string(request.argument);
  // With no name asked for, the first starting level is played, so the data has to hold at least
  // one.
  if (options.level.empty()) options.level = game.data->starting.front().name;
  if (!BuildLevelScene(scene, *game.data, options, error)) {
    // Added whatever the reason the scene could not be built. ListLevels loads the data a second
    // time for it.
    error += "; the levels are:\n" + ListLevels(request.assets);
    return false;
  }
  return true;
}

// A load failure comes back as text in place of the list, so a caller can tell the two apart only
// by reading it.
std::string ListLevels(const std::filesystem::path& assets) {
  Loaded<GameData> game = LoadGameData(assets);
  if (!game) return game.error.Line() + "\n";
  std::string out;
  for (const LevelData& level : game.data->starting) out += "  " + level.name + "  (starting)\n";
  for (const LevelData& level : game.data->random) out += "  " + level.name + "  (random)\n";
  return out;
}

}  // namespace haulhold::scenes
