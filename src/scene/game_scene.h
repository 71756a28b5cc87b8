#pragma once
// The whole game: every controller, the player, the camera and the pointer, the
// overlay with every window, the effects, sound and vibration, and the save library,
// built from the game's data (assets/game.json and the templates its catalogue names).
//
// Start-up order, which the first frame relies on:
//   1. the save library's initializer (it configures the one save file);
//   2. the pointer: the input controller's per-frame step runs before its readers and
//      before the event system;
//   3. the controllers: the level flow's and the catalogue's handlers of the default
//      save subscribe before the wallet's, the themes' and GameManager's;
//   4. the player and its controller, the camera;
//   5. the overlay, every window (they must exist when the save is pulled: the
//      switches show on the settings window), the fireworks, the sound manager (after
//      the level flow and the wallet it listens to) and the vibration controller;
//   6. GameManager, whose start-up handler runs last;
//   7. the save library's puller: its first frame pulls the save, every handler above
//      loads its keys, and GameManager prepares the level the save stands at;
//   8. the session that follows the levels, and the autopilot when asked.
// The main menu shows the level number on the first frame; a tap on it starts the
// level.
#include <string>

#include "scene/game_settings.h"

namespace engine {
class Scene;
}

namespace haulhold {

struct GameSceneOptions {
  // The autopilot plays the levels and taps through the windows.
  bool autopilot = false;
  // The session counts this many levels, then reports itself done (0: it never is).
  int levels = 0;
};

// False, with the reason in `error`, for data the scene cannot be built from (a theme
// or a sound the art does not have, no template).
bool BuildGameScene(engine::Scene& scene, const GameData& game, const GameSceneOptions& options, std::string& error);

}  // namespace haulhold
