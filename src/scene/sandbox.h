#pragma once
// The sandbox: a scene that shows the engine and the first game pieces working
// together until the level takes its place — the island, a character steered by the
// virtual joystick that stacks the resource items it runs over on its back, a
// building that puffs smoke when the character walks in, a text label and an image.
namespace engine {
class Scene;
}

namespace haulhold {

struct SandboxOptions {
  int items = 200;
  // The character runs by itself to the nearest item (headless runs, demos).
  bool autopilot = false;
  unsigned seed = 7;
};

void BuildSandbox(engine::Scene& scene, const SandboxOptions& options = {});

}  // namespace haulhold
