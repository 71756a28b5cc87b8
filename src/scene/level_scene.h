#pragma once
// The scene that plays one level template from start to its end: the controllers a
// level relies on (fractions, packs, effects, icons, the catalogue, the level flow),
// the player's character and its controller, the pointer, the joystick and the camera;
// then the template spawned, the player at its spawn point, the level started.
//
// LevelSession watches it: the result (won or lost) and the game time it took, for the
// line a run prints ("Level meadow: won in 94.2 s of game time").
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_singleton.h"
#include "scene/game_settings.h"

namespace engine {
class Scene;
}

namespace haulhold {

class CameraAgent;

struct LevelSceneOptions {
  std::string level;  // a template's name, "meadow"
  bool autopilot = false;
};

// False, with the reason in `error`, when there is no such template.
bool BuildLevelScene(engine::Scene& scene, const GameData& game, const LevelSceneOptions& options,
                     std::string& error);

class LevelSession : public engine::SceneSingleton<LevelSession> {
 public:
  struct Result {
    bool won = false;
    double seconds = 0;  // game time from the start of the level
  };

  std::string levelName;
  // Put where it follows from when the level starts.
  engine::Ref<CameraAgent> camera;

  const std::optional<Result>& Finished() const { return result_; }
  // "Level meadow: won in 94.2 s of game time"; empty while it runs.
  std::string ResultLine() const;

  void Start() override;
  void Update() override;

 private:
  double startedAt_ = 0;
  std::optional<Result> result_;
};

}  // namespace haulhold
