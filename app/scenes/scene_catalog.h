#pragma once
// Scenes the executable can run instead of the game (`--scene NAME`, or `NAME:ARGUMENT`),
// in the window or headless: the renderer's gallery, the load test, and whatever later
// work adds here.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace haulhold::scenes {

struct SceneEntry {
  std::string name;
  std::string summary;
  // Builds into a fresh scene; false (the reason in `error`) for a bad argument.
  // `autoplay`: the scene plays itself where it can.
  std::function<bool(engine::Scene& scene, std::string_view argument, bool autoplay, std::string& error)> build;
};

const std::vector<SceneEntry>& Catalog();
// The scene the game runs when none is chosen (the sandbox, until the level takes over).
inline constexpr std::string_view kDefaultScene = "sandbox";
// The entry named by `choice` ("items" or "items:20000"), with what follows the colon.
const SceneEntry* Find(std::string_view choice, std::string_view& argument);
// One line per scene, for `--scene list`.
std::string List();

void BuildGallery(engine::Scene& scene);
void BuildItems(engine::Scene& scene, int count);

}  // namespace haulhold::scenes
