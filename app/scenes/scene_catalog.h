#pragma once
// Scenes the executable can run instead of the game (`--scene NAME`, or `NAME:ARGUMENT`),
// in the window or headless: the renderer's gallery, the load test, and whatever later
// work adds here.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace haulhold::scenes {

// What a scene is built with: the text after the colon, whether it plays itself where
// it can, where the game's data files are, and how many levels the game's run is for
// (0: no end).
struct SceneRequest {
  std::string_view argument;
  bool autoplay = false;
  std::filesystem::path assets;
  int levels = 0;
};

struct SceneEntry {
  std::string name;
  std::string summary;
  // Builds into a fresh scene; false (the reason in `error`) for a bad argument.
  std::function<bool(engine::Scene& scene, const SceneRequest& request, std::string& error)> build;
};

const std::vector<SceneEntry>& Catalog();
// The scene the game runs when none is chosen: the game itself.
inline constexpr std::string_view kDefaultScene = "game";
// The entry named by `choice` ("items" or "items:20000"), with what follows the colon.
const SceneEntry* Find(std::string_view choice, std::string_view& argument);
// One line per scene, for `--scene list`.
std::string List();

// The whole game from the data in `request.assets`.
bool BuildGame(engine::Scene& scene, const SceneRequest& request, std::string& error);
void BuildGallery(engine::Scene& scene);
void BuildItems(engine::Scene& scene, int count);
// `level:NAME` plays one template; `level` alone the catalogue's first; `level:list`
// names them (in `error`, as a scene that cannot be built: the caller prints it).
bool BuildLevel(engine::Scene& scene, const SceneRequest& request, std::string& error);
// One line per level template of the catalogue, for `--scene level:list`.
std::string ListLevels(const std::filesystem::path& assets);

}  // namespace haulhold::scenes
